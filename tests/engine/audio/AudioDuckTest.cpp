// The music ducks under a voice: 8 dB down at once, held for the voice's length, back over
// 0.3 s, on the game clock; and the voice list the art pipeline writes, read.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/VoiceList.h"
#include "engine/base/Context.h"
#include "engine/scene/Director.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

// Starts voices and plain effects on the engine, steps the game clock, and reads the result in
// three places: the music volume that reached the recording backend, the engine's own duck in dB,
// and the "duck" events in the trace. The fixture tests need the backend and the voice lengths in
// place before the first effect, because a voice's listed length decides how long the duck holds.
// The last test leaves the engine out and feeds text straight to the parser of the voice list. The
// constant turns -8 dB into the amplitude factor 10^(-8/20).
const float kDucked = std::pow(10.0f, -8.0f / 20.0f);  // 0.398

class AudioDuck : public twtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto backend = std::make_unique<NullAudio>();
        // The engine owns the backend after the move, so the plain pointer has to be taken first;
        // it is only a borrowed view for music() to read.
        heard = backend.get();
        audio()->setBackend(std::move(backend));
        // Both voices last 1.0 s, and the times in the tests below are worked out from that
        // length.
        audio()->setVoices({{"sounds/welcome.mp3", 1.0f}, {"misc/welcome.mp3", 1.0f}});
        audio()->playBackgroundMusic("bg.mp3", true);
    }
    void TearDown() override {
        // The backend goes while the context of the base fixture still exists; heard must not be
        // read after this.
        audio()->setBackend(nullptr);
        GameTest::TearDown();
    }
    static AudioEngine* audio() { return &Context::getCurrent().getAudioEngine(); }
    float music() const { return heard->record().musicVolume; }
    NullAudio* heard = nullptr;
};

TEST_F(AudioDuck, HoldsForTheVoiceAndComesBackOverAThirdOfASecond) {
    advance(0.5);
    audio()->playEffect("sounds/welcome.mp3");
    EXPECT_NEAR(music(), kDucked, 1e-4) << "down at once, with the voice";
    frames(30);  // 1.5 s: the voice's last frame
    EXPECT_NEAR(music(), kDucked, 1e-4) << "held to the voice's end";
    // Four frames are 0.133 s of the 0.3 s return, eight are 0.267 s and still short of full
    // volume, and the ninth completes it.
    frames(4);
    EXPECT_GT(music(), kDucked + 0.1f);
    EXPECT_LT(music(), 0.9f) << "on its way back";
    frames(4);
    EXPECT_LT(music(), 1.0f);
    frames(1);  // 1.8 s
    EXPECT_FLOAT_EQ(music(), 1.0f);
    EXPECT_FLOAT_EQ(audio()->duckDb(), 0.0f);

    auto ducks = events("duck");
    // The trace holds one event as the duck begins and one as it has fully gone, with none for the
    // steps between.
    ASSERT_EQ(ducks.size(), 2u);
    EXPECT_EQ(ducks[0]["db"], -8.0);
    EXPECT_NEAR(ducks[0]["t"].get<double>(), 0.5, kFrame);
    EXPECT_EQ(ducks[1]["db"], 0.0);
    EXPECT_NEAR(ducks[1]["t"].get<double>(), 1.8, kFrame);
}

TEST_F(AudioDuck, OnlyAVoiceThatIsHeardDucks) {
    struct Case {
        const char* what;
        const char* file;
        bool effects;
        float volume;
        bool ducks;
    };
    const Case cases[] = {
        {"a voice", "sounds/welcome.mp3", true, 1, true},
        {"a voice asked for by its bare name", "welcome.mp3", true, 1, true},
        {"an effect", "sounds/selection.mp3", true, 1, false},
        {"a voice with the effects off", "sounds/welcome.mp3", false, 1, false},
        {"a voice at volume 0", "sounds/welcome.mp3", true, 0, false},
    };
    for (const Case& c : cases) {
        audio()->setMix(c.volume, true, c.effects);
        audio()->playEffect(c.file);
        // Read with no frame in between, so a duck that only began on the next frame would fail
        // here.
        EXPECT_EQ(audio()->duckDb() < 0, c.ducks) << c.what;
        audio()->stopAllEffects();
        // 0.4 s outlasts the 0.3 s return, so no case inherits the duck of the one before.
        advance(0.4);
        EXPECT_FLOAT_EQ(audio()->duckDb(), 0.0f) << c.what;
    }
}

TEST_F(AudioDuck, OverlappingVoicesHoldToTheLastAndStoppingTheEffectsLetsGo) {
    audio()->playEffect("sounds/welcome.mp3");
    advance(0.5);
    audio()->playEffect("misc/welcome.mp3");
    advance(0.9);  // 1.4 s: past the first voice, not the second
    EXPECT_NEAR(music(), kDucked, 1e-4);
    audio()->stopAllEffects();
    // The extra frame absorbs rounding of the 0.3 s to whole frames.
    advance(0.3 + kFrame);
    EXPECT_FLOAT_EQ(music(), 1.0f);

    audio()->playEffect("sounds/welcome.mp3", true);
    advance(5);
    EXPECT_NEAR(music(), kDucked, 1e-4) << "a looped voice holds the duck until it is stopped";
}

TEST_F(AudioDuck, WorksInsideTheMixAndPausesWithTheGame) {
    audio()->setMix(0.5f, true, true);
    audio()->setBackgroundMusicVolume(0.8f);
    audio()->playEffect("sounds/welcome.mp3");
    // The three factors multiply: 0.5 * 0.8 * 0.398 is about 0.159.
    EXPECT_NEAR(music(), 0.5f * 0.8f * kDucked, 1e-4);

    Context::getCurrent().getDirector().stopAnimation();  // the background: the game clock stops
    advance(10);
    EXPECT_NEAR(music(), 0.5f * 0.8f * kDucked, 1e-4);
    Context::getCurrent().getDirector().startAnimation();
    // The voice's full 1.0 s and the 0.3 s return are still to come, since none of the 10 s
    // counted.
    advance(1.3 + kFrame);
    EXPECT_NEAR(music(), 0.5f * 0.8f, 1e-4);

    audio()->setMix(1, false, true);
    audio()->playEffect("sounds/welcome.mp3");
    advance(0.5);
    EXPECT_FLOAT_EQ(music(), 0.0f) << "music off stays off, duck or not";
}

TEST_F(AudioDuck, TheShippedListDucksUnderTheVoicesOnly) {
    audio()->loadVoices("sounds/voices.json");
    for (const char* voice : {"sounds/tool/speaking/0.mp3", "sounds/expressions/8.mp3", "welcome.mp3"}) {
        audio()->playEffect(voice);
        EXPECT_LT(audio()->duckDb(), 0.0f) << voice;
        audio()->stopAllEffects();
        advance(0.4);
    }
    for (const char* effect : {"sounds/selection.mp3", "sounds/sparkle.mp3", "sounds/tool/shower.mp3"}) {
        audio()->playEffect(effect);
        EXPECT_FLOAT_EQ(audio()->duckDb(), 0.0f) << effect;
    }
}

TEST(VoiceList, KeepsTheGoodEntriesAndRefusesWhatIsNotAList) {
    // A bad entry is dropped alone and the rest survive. "b..c.mp3" stays because its dots are
    // part of a name and not a ".." folder step. As floats, 8.1e-126 would become 0 and 1e300 has
    // no finite value, so neither gives a usable length.
    auto list = parseVoiceList(R"({"voices": {
        "sounds/a.mp3": 1.5, "b..c.mp3": 0.25,
        "": 1, "/etc/x.mp3": 1, "../x.mp3": 1, "sounds/../../x.mp3": 1,
        "zero.mp3": 0, "negative.mp3": -1, "long.mp3": 601, "text.mp3": "1", "list.mp3": [1],
        "tiny.mp3": 8.1e-126, "huge.mp3": 1e300
    }})");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), 2u);
    EXPECT_FLOAT_EQ(list->at("sounds/a.mp3"), 1.5f);
    EXPECT_FLOAT_EQ(list->at("b..c.mp3"), 0.25f);

    for (const char* bad : {"", "[]", "{", "{\"voices\": []}", "{\"other\": {}}", "nonsense"})
        EXPECT_FALSE(parseVoiceList(bad).has_value()) << bad;
    // Trailing spaces are valid JSON, so the size alone can be the reason for refusing this one.
    std::string huge = "{\"voices\": {\"a.mp3\": 1}}" + std::string(kVoiceListMaxBytes, ' ');
    EXPECT_FALSE(parseVoiceList(huge).has_value());
}

} // namespace
