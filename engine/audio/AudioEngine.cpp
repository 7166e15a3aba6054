#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/base/AssetCheck.h"
#include "engine/base/Trace.h"
#include "engine/storage/FileUtils.h"

namespace tw {

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine e;
    return &e;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = std::move(b);
    if (backend_) backend_->setBackgroundMusicVolume(musicVolume_);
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
    if (backend_ && !path.empty()) backend_->playBackgroundMusic(path, loop);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Trace::instance().emit("music-volume", {{"value", volume}});
    musicVolume_ = volume;
    if (backend_) backend_->setBackgroundMusicVolume(volume);
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Trace::instance().emit("effect", {{"file", file}, {"loop", loop}});
    std::string path = resolve(file);
    if (!backend_ || path.empty()) return -1;
    return backend_->playEffect(path, loop, pitch, pan, gain);
}

void AudioEngine::stopAllEffects() {
    Trace::instance().emit("stop-effects");
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::pauseAll() {
    if (backend_) backend_->pauseAll();
}

void AudioEngine::resumeAll() {
    if (backend_) backend_->resumeAll();
}

void AudioEngine::reset() {
    music_.clear();
    musicVolume_ = 1.0f;
}

} // namespace tw
