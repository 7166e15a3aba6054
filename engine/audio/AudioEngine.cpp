/*
 * Turns the game's sound requests into calls on a replaceable backend, tracing requests and
 * resolving file names on the way. The music's level is derived from the game's volume, the
 * listener's mix and the duck, and each setter that changes one of them sends the new product to
 * the backend. playEffect() starts the duck when the clip is a listed voice, and update() counts
 * the voice down and then raises the music again.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/AssetCheck.h"
#include "engine/base/Context.h"
#include "engine/base/Trace.h"
#include "engine/storage/FileUtils.h"

namespace tw {

AudioEngine::AudioEngine(Context& ctx) : ctx_(ctx), backend_(std::make_unique<NullAudio>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = b ? std::move(b) : std::make_unique<NullAudio>();
    // A new backend knows nothing of the current level, so it is told at once; the current music
    // is not started on it.
    backend_->setBackgroundMusicVolume(outputMusicVolume());
}

namespace {
std::string resolve(FileUtils& files, const std::string& file) {
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) assets::problem("missing sound \"" + file + "\"");
    return path;
}
} // namespace

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    ctx_.getTrace().emit("music", {{"file", file}, {"loop", loop}});
    // The name is kept as asked, before it is resolved, so currentMusic() reports the request even
    // when the file is missing.
    music_ = file;
    std::string path = resolve(ctx_.getFileUtils(), file);
    if (!path.empty()) backend_->playBackgroundMusic(path, loop);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    ctx_.getTrace().emit("music-volume", {{"value", volume}});
    musicVolume_ = volume;
    backend_->setBackgroundMusicVolume(outputMusicVolume());
}

float AudioEngine::outputMusicVolume() const {
    if (!musicOn_) return 0.0f;
    // Decibels become a linear factor: -8 dB gives about 0.398, so a music volume of 0.5 under a
    // mix of 0.8 comes out near 0.16.
    const float duck = duckDb_ < 0 ? std::pow(10.0f, duckDb_ / 20.0f) : 1.0f;
    return musicVolume_ * mixVolume_ * duck;
}

void AudioEngine::setDuck(float db) {
    db = std::clamp(db, kDuckDb, 0.0f);
    if (db == duckDb_) return;
    // Just the two ends are traced, not the steps between. The exact comparison works because
    // clamp returns the bound itself.
    if (db == kDuckDb || db == 0.0f) ctx_.getTrace().emit("duck", {{"db", db}});
    duckDb_ = db;
    backend_->setBackgroundMusicVolume(outputMusicVolume());
}

void AudioEngine::setVoices(const VoiceLengths& lengths) {
    voices_.clear();
    for (const auto& [name, seconds] : lengths) {
        std::string path = ctx_.getFileUtils().fullPathForFilename(name);
        // Keyed by resolved path because playEffect() looks voices up after resolving; a name that
        // resolves to nothing is left out.
        if (!path.empty()) voices_[path] = seconds;
    }
}

void AudioEngine::loadVoices(const std::string& file) {
    // Cleared before reading, so a failed load leaves no voices from an earlier list.
    voices_.clear();
    const std::string text = ctx_.getFileUtils().getStringFromFile(file);
    auto lengths = text.empty() ? std::nullopt : parseVoiceList(text);
    if (!lengths) return assets::problem("voice list \"" + file + "\" is missing or unreadable: the music will not duck");
    setVoices(*lengths);
}

void AudioEngine::update(float dt) {
    if (voiceLeft_ > 0) {
        voiceLeft_ -= dt;
        // The frame the voice ends on still hears the duck whole; the return starts after it.
        if (voiceLeft_ <= 1e-4f) voiceLeft_ = 0;
        return;
    }
    if (duckDb_ >= 0) return;
    // kDuckDb is negative, so this raises the level: a frame of 0.1 s takes -8 to about -5.33, and
    // the whole return lasts kDuckReturn seconds.
    const float next = duckDb_ - kDuckDb * dt / kDuckReturn;
    setDuck(next > -1e-3f ? 0.0f : next);  // the last step lands on 0, whatever the rounding
}

// Effects already playing keep their gain, since the mix is multiplied in when an effect starts;
// the music follows at once.
void AudioEngine::setMix(float volume, bool music, bool effects) {
    mixVolume_ = std::clamp(volume, 0.0f, 1.0f);
    musicOn_ = music;
    effectsOn_ = effects;
    ctx_.getTrace().emit("mix", {{"volume", mixVolume_}, {"music", music}, {"effects", effects}});
    backend_->setBackgroundMusicVolume(outputMusicVolume());
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    ctx_.getTrace().emit("effect", {{"file", file}, {"loop", loop}});
    std::string path = resolve(ctx_.getFileUtils(), file);
    // Leaving before the voice lookup means an effect that will not be heard because of the mix
    // does not duck the music.
    if (path.empty() || !effectsOn_ || mixVolume_ <= 0) return -1;
    if (auto voice = voices_.find(path); voice != voices_.end()) {
        // The longer remainder wins: with 2 s left, a new 1.5 s voice keeps 2. A looped voice sets
        // infinity, which no countdown reduces, so the duck holds until stopAllEffects() or
        // reset().
        voiceLeft_ = loop ? std::numeric_limits<float>::infinity() : std::max(voiceLeft_, voice->second);
        setDuck(kDuckDb);
    }
    return backend_->playEffect(path, loop, pitch, pan, gain * mixVolume_);
}

void AudioEngine::stopAllEffects() {
    ctx_.getTrace().emit("stop-effects");
    voiceLeft_ = 0;  // the music comes back from the next frame on
    backend_->stopAllEffects();
}

void AudioEngine::pauseAll() {
    backend_->pauseAll();
}

void AudioEngine::resumeAll() {
    backend_->resumeAll();
}

// Sets the fields directly, so nothing is traced and the backend keeps its last level until the
// next volume change.
void AudioEngine::reset() {
    music_.clear();
    musicVolume_ = 1.0f;
    mixVolume_ = 1.0f;
    musicOn_ = effectsOn_ = true;
    voices_.clear();
    voiceLeft_ = 0;
    duckDb_ = 0;
}

} // namespace tw
