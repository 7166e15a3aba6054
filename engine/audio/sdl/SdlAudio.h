#pragma once
#include <SDL2/SDL_mixer.h>

#include <set>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioEngine.h"

namespace tw {

// Music and effects through SDL_mixer.
//
// Music is streamed; effects are decoded once and kept (the game plays the same few
// clips over and over). Pitch is not supported by SDL_mixer and is ignored. A file that
// cannot be loaded is reported once and then skipped quietly.
class SdlAudio : public AudioBackend {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio device (starting SDL's audio subsystem if needed); false if there is none.
    bool open();
    bool isOpen() const { return open_; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void setBackgroundMusicVolume(float v) override;
    void pauseAll() override;
    void resumeAll() override;
    // Returns the mixer channel, or -1 when nothing plays.
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;

    // For tests and diagnostics.
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    const std::string& musicPath() const { return musicPath_; }
    size_t cachedEffects() const { return chunks_.size(); }
    static constexpr int kChannels = 32;

private:
    Mix_Chunk* chunkFor(const std::string& path);
    void close();

    bool open_ = false;
    bool startedAudio_ = false;
    bool paused_ = false;
    float musicVolume_ = 1.0f;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
};

} // namespace tw
