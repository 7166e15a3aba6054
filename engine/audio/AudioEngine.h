#pragma once
#include <memory>
#include <string>

namespace tw {

// What plays sound. The desktop backend uses SDL_mixer; a session without sound has a
// NullAudio (engine/audio/NullAudio.h), which records what it was asked.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
};

// The game's one audio engine: background music with volume, and effects. Names are
// resolved through the search paths; each request is reported to the trace as asked.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Installs what plays the sound; null puts a fresh NullAudio back, which is also
    // what the engine starts with. The backend is never null.
    void setBackend(std::unique_ptr<AudioBackend> b);
    AudioBackend& backend() const { return *backend_; }

    void playBackgroundMusic(const std::string& file, bool loop);
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    const std::string& currentMusic() const { return music_; }
    bool isBackgroundMusicPlaying() const { return !music_.empty(); }
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopAllEffects();
    // The listener's own mix, over what the game asks: a volume (0 to 1) for music and
    // effects alike, the music silenced, the effects not played at all. The game's music
    // volume (its sound switch) is kept apart and multiplied in.
    void setMix(float volume, bool music, bool effects);
    float mixVolume() const { return mixVolume_; }
    bool effectsOn() const { return effectsOn_; }
    // Background and foreground.
    void pauseAll();
    void resumeAll();
    // Forget the current music (tests).
    void reset();

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    float outputMusicVolume() const { return musicOn_ ? musicVolume_ * mixVolume_ : 0.0f; }
    float musicVolume_ = 1.0f;
    float mixVolume_ = 1.0f;
    bool musicOn_ = true, effectsOn_ = true;
    std::string music_;
};

} // namespace tw
