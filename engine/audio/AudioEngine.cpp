#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudio.h"

#include <algorithm>

#include "engine/base/AssetCheck.h"
#include "engine/base/Trace.h"
#include "engine/storage/FileUtils.h"

namespace tw {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine e;
    return &e;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudio>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = b ? std::move(b) : std::make_unique<NullAudio>();
    backend_->setBackgroundMusicVolume(outputMusicVolume());
}

namespace {
std::string resolve(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) assets::problem("missing sound \"" + file + "\"");
    return path;
}
} // namespace

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Trace::instance().emit("music", {{"file", file}, {"loop", loop}});
    music_ = file;
    std::string path = resolve(file);
    if (!path.empty()) backend_->playBackgroundMusic(path, loop);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Trace::instance().emit("music-volume", {{"value", volume}});
    musicVolume_ = volume;
    backend_->setBackgroundMusicVolume(outputMusicVolume());
}

void AudioEngine::setMix(float volume, bool music, bool effects) {
    mixVolume_ = std::clamp(volume, 0.0f, 1.0f);
    musicOn_ = music;
    effectsOn_ = effects;
    Trace::instance().emit("mix", {{"volume", mixVolume_}, {"music", music}, {"effects", effects}});
    backend_->setBackgroundMusicVolume(outputMusicVolume());
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Trace::instance().emit("effect", {{"file", file}, {"loop", loop}});
    std::string path = resolve(file);
    if (path.empty() || !effectsOn_ || mixVolume_ <= 0) return -1;
    return backend_->playEffect(path, loop, pitch, pan, gain * mixVolume_);
}

void AudioEngine::stopAllEffects() {
    Trace::instance().emit("stop-effects");
    backend_->stopAllEffects();
}

void AudioEngine::pauseAll() {
    backend_->pauseAll();
}

void AudioEngine::resumeAll() {
    backend_->resumeAll();
}

void AudioEngine::reset() {
    music_.clear();
    musicVolume_ = 1.0f;
    mixVolume_ = 1.0f;
    musicOn_ = effectsOn_ = true;
}

} // namespace tw
