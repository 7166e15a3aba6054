#pragma once
#include <string>

#include "engine/audio/AudioEngine.h"

namespace tw {

// The audio backend of a session without sound: nothing is heard, and what was asked is
// kept, so a headless run can show that the music went on, paused and came back. Its
// effects get no channel (-1), as when a real device has none free.
class NullAudio : public AudioBackend {
public:
    struct Record {
        std::string music;  // the last music asked for, as a resolved path
        bool musicLoops = false;
        float musicVolume = 1.0f;
        bool paused = false;
        int effectsPlayed = 0;
        float lastEffectGain = 0;
        int effectsStopped = 0;  // calls of stopAllEffects
    };
    const Record& record() const { return record_; }

    void playBackgroundMusic(const std::string& path, bool loop) override {
        record_.music = path;
        record_.musicLoops = loop;
    }
    void setBackgroundMusicVolume(float v) override { record_.musicVolume = v; }
    void pauseAll() override { record_.paused = true; }
    void resumeAll() override { record_.paused = false; }
    int playEffect(const std::string&, bool, float, float, float gain) override {
        ++record_.effectsPlayed;
        record_.lastEffectGain = gain;
        return -1;
    }
    void stopAllEffects() override { ++record_.effectsStopped; }

private:
    Record record_;
};

} // namespace tw
