// Music and effects through SDL_mixer on the dummy audio driver.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/Log.h"
#include "tests/engine/platform/sdl/SdlTestSupport.h"

using namespace tw;

namespace {

// A mono 16-bit tone.
void writeWav(const std::string& path, double seconds) {
    // Two seconds make 44100 samples, which is 88200 bytes of data at two bytes each.
    const uint32_t rate = 22050, n = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> samples(n);
    for (uint32_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    // Integers go out in the byte order of the host, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples. Half a second gives 36 + 22050 = 22086.
    u32(o, 36 + n * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    // Format 1 is plain PCM, and the 1 after it is the channel count.
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    // Bytes per second, then bytes per sample frame: mono at 16 bits is 2 bytes a frame, so 44100
    // a second.
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, n * 2);
    o.write(reinterpret_cast<const char*>(samples.data()), n * 2);
}

// Each test gets its own folder with two playable sounds and one file that is no sound, plus an
// opened mixer whose log lines are collected. The tests act through SdlAudio and then ask
// SDL_mixer itself about channels and volumes.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. It has to be set
        // before open().
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setLogToStderr(false);
        setLogSink([this](const std::string& line) { logs.push_back(line); });
        writeWav(dir / "tune.wav", 2.0);
        writeWav(dir / "pop.wav", 0.5);
        std::ofstream(dir / "broken.wav") << "this is no sound";
        ASSERT_TRUE(audio.open());
    }
    // The sink captures this fixture, and logs is destroyed before audio; a line logged during
    // audio's destruction would otherwise land in a dead vector.
    void TearDown() override { setLogSink(nullptr); }
    int logsMentioning(const std::string& what) const {
        int n = 0;
        for (auto& l : logs) n += l.find(what) != std::string::npos;
        return n;
    }

    twtest::TempDir dir;
    SdlAudio audio;
    std::vector<std::string> logs;
};

TEST_F(SdlAudioTest, MusicLoopsKeepsPlayingAtVolumeZeroAndPausesWithEverything) {
    audio.playBackgroundMusic(dir / "tune.wav", true);
    ASSERT_TRUE(audio.isMusicPlaying());
    audio.setBackgroundMusicVolume(0.0f);
    // -1 asks for the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_TRUE(audio.isMusicPlaying()) << "silenced, not stopped";
    audio.setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    // Volumes above 1 are held at the mixer's maximum.
    audio.setBackgroundMusicVolume(3.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    // Looped, so the 0.5 s sound cannot run out before the checks on its channel.
    int ch = audio.playEffect(dir / "pop.wav", true, 1.0f, 0.0f, 1.0f);
    ASSERT_GE(ch, 0);
    audio.pauseAll();
    EXPECT_TRUE(audio.isMusicPaused());
    EXPECT_TRUE(Mix_Paused(ch));
    // An effect started in the background waits with the others.
    int late = audio.playEffect(dir / "pop.wav", false, 1.0f, 0.0f, 1.0f);
    ASSERT_GE(late, 0);
    EXPECT_TRUE(Mix_Paused(late));
    audio.resumeAll();
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_FALSE(Mix_Paused(ch));
    EXPECT_TRUE(audio.isMusicPlaying());

    // Asked again for the tune already playing (a scene entered again): it carries on.
    audio.playBackgroundMusic(dir / "tune.wav", true);
    EXPECT_EQ(audio.musicPath(), dir / "tune.wav");
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(SdlAudioTest, EffectsAreCachedPannedAndStoppedTogether) {
    int a = audio.playEffect(dir / "pop.wav", true, 1.5f /* pitch: not supported, ignored */, -1.0f, 0.5f);
    int b = audio.playEffect(dir / "pop.wav", true, 1.0f, 0.0f, 1.0f);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(audio.cachedEffects(), 1u) << "one decode per file";
    // Both channels play the one cached sound, so the volume has to sit on the channel: 0.5 gives
    // 64 of 128 here while the other stays at 128.
    EXPECT_EQ(Mix_Volume(a, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(b, -1), MIX_MAX_VOLUME);
    EXPECT_TRUE(Mix_Playing(a));
    EXPECT_TRUE(Mix_Playing(b));
    audio.stopAllEffects();
    EXPECT_FALSE(Mix_Playing(a));
    EXPECT_FALSE(Mix_Playing(b));
}

TEST_F(SdlAudioTest, AFileThatCannotBeLoadedIsReportedOnceAndSkipped) {
    EXPECT_EQ(audio.playEffect(dir / "broken.wav", false, 1, 0, 1), -1);
    EXPECT_EQ(audio.playEffect(dir / "broken.wav", false, 1, 0, 1), -1);
    EXPECT_EQ(audio.playEffect(dir / "missing.wav", false, 1, 0, 1), -1);
    audio.playBackgroundMusic(dir / "broken.wav", true);
    audio.playBackgroundMusic(dir / "broken.wav", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Two tries as an effect and two as music share a single report for the path.
    EXPECT_EQ(logsMentioning(dir / "broken.wav"), 1);
    EXPECT_EQ(logsMentioning(dir / "missing.wav"), 1);
    // Other sounds still play.
    EXPECT_GE(audio.playEffect(dir / "pop.wav", false, 1, 0, 1), 0);
}

} // namespace
