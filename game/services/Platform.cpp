#include "game/services/Platform.h"

namespace platform {

namespace {
Kind g_kind = Kind::Desktop;
PhotoOffer g_offer;
} // namespace

Kind current() { return g_kind; }

void set(Kind kind) { g_kind = kind; }

void setPhotoOffer(PhotoOffer offer) { g_offer = std::move(offer); }

const PhotoOffer& photoOffer() { return g_offer; }

} // namespace platform
