/*
 * Reads and writes the current context's Place, so contexts do not share a kind or a photo offer.
 */
#include "game/services/Platform.h"

#include "game/services/GameServices.h"

namespace platform {

namespace {
Place& place() { return GameServices::getCurrent().getPlatform(); }
} // namespace

Kind current() { return place().kind; }

void set(Kind kind) { place().kind = kind; }

void setPhotoOffer(PhotoOffer offer) { place().offer = std::move(offer); }

const PhotoOffer& photoOffer() { return place().offer; }

} // namespace platform
