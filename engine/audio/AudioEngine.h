#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/VoiceList.h"

namespace tw {

class Context;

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
//
// While a voice plays the music ducks: it drops by kDuckDb at once when the voice starts,
// holds there until the voice's length has passed (the last voice's, when they overlap, or
// until the effects are stopped), then comes back over kDuckReturn seconds. The duck runs
// on the game clock (update(), once a frame), so it pauses with the game, and it only
// scales what the mix already gives the music. The trace gets "duck" with "db" -8 as the
// music goes down and 0 once it is all the way back.
class AudioEngine {
public:
    // Names resolve through the context's file utilities; requests go to its trace.
    explicit AudioEngine(Context& ctx);
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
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

    // The clips that duck the music, with their lengths; names are resolved through the
    // search paths as the effects' are. loadVoices reads the list the art pipeline writes
    // (engine/audio/VoiceList.h); a missing or unreadable list is an asset problem, and
    // then nothing ducks.
    void setVoices(const VoiceLengths& lengths);
    void loadVoices(const std::string& file);
    // Steps the duck by one frame of game time.
    void update(float dt);
    // The music's level under the duck, in dB (0 when nothing ducks it).
    float duckDb() const { return duckDb_; }
    static constexpr float kDuckDb = -8.0f;
    static constexpr float kDuckReturn = 0.3f;
    // Background and foreground.
    void pauseAll();
    void resumeAll();
    // Forget the current music (tests).
    void reset();

private:
    Context& ctx_;
    std::unique_ptr<AudioBackend> backend_;
    float outputMusicVolume() const;
    void setDuck(float db);
    float musicVolume_ = 1.0f;
    float mixVolume_ = 1.0f;
    bool musicOn_ = true, effectsOn_ = true;
    std::string music_;
    std::unordered_map<std::string, float> voices_;  // resolved path -> seconds
    float voiceLeft_ = 0;  // seconds of voice still to come; a looped voice never ends
    float duckDb_ = 0;
};

} // namespace tw
