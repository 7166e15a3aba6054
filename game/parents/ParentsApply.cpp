/*
 * Turns the parents' settings into effects on the running game. One switch leads from a key to the
 * engine part or service that carries it out, reading the current values from the settings itself,
 * so a caller passes just the key. applyAll() runs it over the keys once and then registers it as
 * an observer, so start-up and later changes take the same path.
 */
#include "game/parents/ParentsApply.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Context.h"
#include "engine/net/NetworkSwitch.h"
#include "game/activities/dressup/PhotoAlbum.h"
#include "game/parents/ParentSettings.h"
#include "game/services/GameServices.h"
#include "game/services/ParentalGate.h"
#include "game/parents/PlayClock.h"

using tw::ParentKey;
using tw::ParentSettings;

namespace parents {

namespace {

void apply(ParentKey key, const Platform& platform) {
    auto& s = GameServices::getCurrent().getParentSettings();
    switch (key) {
    case ParentKey::Music:
    case ParentKey::Effects:
    case ParentKey::Volume:
        // setMix() takes the three values together, so a change to one sends the other two again.
        // A volume of 70 goes in as 0.7.
        tw::Context::getCurrent().getAudioEngine().setMix(float(s.volume()) / 100.0f, s.music(), s.effects());
        break;
    case ParentKey::Network: tw::Context::getCurrent().getNetworkSwitch().setAllowed(s.network()); break;
    case ParentKey::ParentalGate: ParentalGate::install(s.parentalGate()); break;
    case ParentKey::PhotoCopies:
    case ParentKey::PhotoFolder:
        // A headless session keeps copies only where it was told to.
        if (!s.photoCopies()) photos::setPicturesFolder("");
        else if (!s.photoFolder().empty()) photos::setPicturesFolder(s.photoFolder());
        else if (platform.window) photos::usePlatformPicturesFolder();
        else photos::setPicturesFolder("");
        break;
    case ParentKey::FullScreen:
        if (platform.setFullScreen) platform.setFullScreen(s.fullScreen());
        break;
    case ParentKey::PlayTimeLimit: GameServices::getCurrent().getPlayClock().restart(); break;
    case ParentKey::Promotion:
    case ParentKey::KeepChildIn:
    case ParentKey::Count:
        break;  // read where they act, each time
    }
}

} // namespace

void applyAll(const Platform& platform) {
    for (int k = 0; k < int(ParentKey::Count); ++k) apply(ParentKey(k), platform);
    // The observer outlives this call, hence the copy of the platform. A second applyAll() would
    // add another and apply each change twice.
    GameServices::getCurrent().getParentSettings().observe([platform](ParentKey key) { apply(key, platform); });
}

} // namespace parents
