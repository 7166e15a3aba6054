// The doctor's check-up through the real scene files on the frame clock: both patients to
// the popup with every step enabled when its predecessor's script says, the bone puzzle's
// order and its release, the finale, the patient end, and the syringe's hint.
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/session/ScriptSession.h"
#include "engine/timeline/SceneReader.h"
#include "game/activities/treatment/GamePlaySceneTreatment.h"
#include "game/app/SceneFactory.h"
#include "game/services/LevelUp.h"
#include "tests/support/GameTest.h"

using namespace tw;
using twtest::kFrame;

namespace {

constexpr const char* kRoom = "Level3.csb";
constexpr const char* kBoard = "Level3_Working.csb";
constexpr const char* kVoices = "sounds/tool/speaking1/";
// One frame, and the trace's times are rounded to the millisecond.
constexpr double kSlack = kFrame + 1e-3;

// One thing the child does, and how long after the previous one it becomes possible.
struct Act {
    enum Kind { Tap, Drag, Bone } kind;
    const char* node;
    int slot;              // toolEnabled entry, or the bone's index
    double enabledAfter;   // seconds after the previous act (its tap, or its drop)
};

// One patient, as the child plays it when each step is offered. The first act differs:
// selector 1 (enabled by the intro) or selector 2 (enabled by the first bandage).
std::vector<Act> patient(bool second) {
    std::vector<Act> acts;
    if (second)
        acts.push_back({Act::Tap, "select2", 11, 3.4});
    else
        acts.push_back({Act::Tap, "select1", 0, 0});
    const std::vector<Act> rest = {
        {Act::Tap, "grid/btn1", 1, second ? 3.4 : 4.0},
        {Act::Drag, "thermometer", 2, 2.0},
        {Act::Tap, "grid/btn2", 3, 6.4},
        {Act::Drag, "xray", 4, 2.0},
        {Act::Tap, "grid/btn3", 5, 8.4},
        {Act::Drag, "scope", 6, 2.0},
        {Act::Tap, "grid/btn4", 7, 9.9},
        {Act::Tap, "injection", 8, 2.0},
        {Act::Drag, "injection", 9, 3.9},
        {Act::Bone, "working/bone1", 0, 7.9},
        {Act::Bone, "working/bone2", 1, 1.5},
        {Act::Bone, "working/bone3", 2, 1.5},
        {Act::Bone, "working/bone4", 3, 1.5},
        {Act::Bone, "working/bone5", 4, 1.5},
        {Act::Drag, "sceneNode/bandage", 10, 7.5},
    };
    acts.insert(acts.end(), rest.begin(), rest.end());
    return acts;
}

class Treatment : public twtest::GameTest {
protected:
    // In the vet room with the banner closed, the selectors in and step 0 offered.
    GamePlaySceneTreatment* enter() {
        run(scenes::treatment());
        auto* layer = dynamic_cast<GamePlaySceneTreatment*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
        EXPECT_NE(layer, nullptr);
        closeBanner();
        advance(10.0 - now());
        EXPECT_TRUE(layer->machine.enabled(steps::Set::Tool, 0));
        room = layer;
        return layer;
    }

    bool flag(const Act& act) const {
        return act.kind == Act::Bone ? room->boneEnabled(act.slot) : room->machine.enabled(steps::Set::Tool, act.slot);
    }

    // Waits until `act` is offered, checking that it was not offered a frame earlier.
    void waitFor(const Act& act, double previous) {
        SCOPED_TRACE(act.node);
        if (act.enabledAfter > 0) {
            advance(previous + act.enabledAfter - 2 * kFrame - now());
            EXPECT_FALSE(flag(act)) << "offered too early";
            advance(3 * kFrame);
        }
        EXPECT_TRUE(flag(act)) << "not offered";
    }

    // Waits for `act`, then does it. Returns the time it took effect (the tap, or the drop).
    double perform(const Act& act, double previous) {
        waitFor(act, previous);
        return doAct(act);
    }

    double doAct(const Act& act) {
        if (act.kind == Act::Tap) {
            tapNode(act.node);
            return now();
        }
        dropOn(act.node, act.kind == Act::Bone ? "working/boneShadow" : "dummy");
        return now() - kFrame;  // the drop came with the move, before the finger lifted
    }

    // Picks the node and moves it onto the target in one move; the finger then lifts.
    void dropOn(const std::string& item, const std::string& target) {
        Vec2 from = ScriptSession::nodeCentre(node(item));
        Vec2 to = ScriptSession::nodeCentre(node(target));
        down(from);
        move(to);
        up(to);
    }

    // Plays acts [0, count) of a patient; returns the time of the last one.
    double play(const std::vector<Act>& acts, size_t count, double since) {
        for (size_t i = 0; i < count && i < acts.size(); ++i) since = perform(acts[i], since);
        return since;
    }

    std::vector<double> times(const std::string& ev, const std::string& field, const std::string& value) const {
        std::vector<double> out;
        for (auto& e : events(ev))
            if (e.value(field, "") == value) out.push_back(e["t"].get<double>());
        return out;
    }
    double firstAfter(const std::vector<double>& ts, double t) const {
        for (double x : ts)
            if (x >= t - kSlack) return x;
        return -1;
    }
    std::vector<double> voiceTimes() const {
        std::vector<double> out;
        for (auto& e : events("effect"))
            if (e["file"].get<std::string>().rfind(kVoices, 0) == 0) out.push_back(e["t"].get<double>());
        return out;
    }

    // The hint hand shakes a few points around where it was put.
    static void expectHintAt(const Node* hint, Vec2 at) {
        EXPECT_TRUE(hint->isVisible());
        EXPECT_LT(hint->getPosition().distance(at), 8.0f) << hint->getPosition().x << "," << hint->getPosition().y;
    }

    // Frames the bone board was sent to (its plays are not counted).
    std::vector<int> boardFrames() const {
        std::vector<int> out;
        for (auto& e : events("timeline"))
            if (e["file"] == kBoard && e.contains("frame")) out.push_back(e["frame"].get<int>());
        return out;
    }

    LevelUp* popup() const {
        for (Node* child : room->getChildren())
            if (auto* p = dynamic_cast<LevelUp*>(child)) return p;
        return nullptr;
    }

    GamePlaySceneTreatment* room = nullptr;
};

TEST_F(Treatment, BothPatientsToThePopup) {
    enter();
    struct Use {
        const char* item;
        const char* sound;
        bool looped;
        double celebrateAfter;  // after the sound starts
    };
    // Each instrument's sound starts 0.4 s after its drop, the praise comes after it.
    const Use uses[] = {{"thermometer", "sounds/tool/Thermometer.mp3", true, 5},
                        {"xray", "sounds/tool/x-ray.mp3", true, 7},
                        {"scope", "sounds/tool/stethoscope.mp3", true, 8.5},
                        {"injection", "sounds/tool/injection.mp3", false, 3.5},
                        {"sceneNode/bandage", "sounds/tool/bandage-apply.mp3", true, 1}};

    double t = now();
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second patient" : "first patient");
        const auto acts = patient(second);
        for (const Act& act : acts) {
            waitFor(act, t);
            if (act.slot == 11) {
                // The first patient has ended: selector 2 pulses and no popup is open.
                EXPECT_TRUE(room->secondPatient());
                EXPECT_GT(node("select2")->getNumberOfRunningActions(), 0u) << "selector 2 pulses";
                EXPECT_EQ(popup(), nullptr) << "no popup after the first patient";
            }
            t = doAct(act);
            if (act.kind != Act::Drag) continue;
            for (const Use& use : uses) {
                if (std::string(use.item) != act.node) continue;
                advance(t + 0.4 + use.celebrateAfter + kFrame - now());
                double started = firstAfter(times("effect", "file", use.sound), t);
                EXPECT_NEAR(started, t + 0.4, kSlack) << use.sound;
                for (auto& e : events("effect")) {
                    if (e["file"] == use.sound && std::abs(e["t"].get<double>() - started) < 1e-6) {
                        EXPECT_EQ(e["loop"], use.looped) << use.sound;
                    }
                }
                EXPECT_NEAR(firstAfter(voiceTimes(), t + 0.5), t + 0.4 + use.celebrateAfter, kSlack) << use.item;
            }
        }
    }
    // The check-up ends 0.4 + 1 + 2 s after the second bandage drop.
    advance(t + 3.4 - 2 * kFrame - now());
    EXPECT_EQ(popup(), nullptr);
    advance(3 * kFrame);

    // Completion: the two sounds in order, the popup for the treatment, buttons shrunk.
    LevelUp* shown = popup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->sceneNumber, 3);
    EXPECT_EQ(shown->getLocalZOrder(), 20);
    auto stars = times("effect", "file", "sounds/star-particles-2.mp3");
    auto hooray = times("effect", "file", "sounds/congratulation.mp3");
    ASSERT_EQ(stars.size(), 1u);
    ASSERT_EQ(hooray.size(), 1u);
    EXPECT_NEAR(stars[0], now() - kFrame, kSlack);
    EXPECT_EQ(room->nextBtn->getScale(), 0);
    EXPECT_EQ(room->homeBtn->getScale(), 0);
    EXPECT_EQ(room->machine.enabled(steps::Set::Tool, 11), false);
    EXPECT_EQ(node("select2")->getNumberOfRunningActions(), 0u) << "selector 2 does not pulse after the second";
    // Both puppies keep their bandages.
    EXPECT_TRUE(node("dogs/dog1/centreBone2/bandage")->isVisible());
    EXPECT_TRUE(node("dogs/dog2/centreBone/bandage")->isVisible());

    // Every praise is one of the nine clips.
    for (auto& e : events("effect")) {
        std::string f = e["file"];
        if (f.rfind(kVoices, 0) != 0) continue;
        std::string n = f.substr(std::string(kVoices).size());
        EXPECT_TRUE(n.size() == 5 && n[0] >= '0' && n[0] <= '8' && n.substr(1) == ".mp3") << f;
    }
}

TEST_F(Treatment, SecondPatientComesInWithTheBoardResetAndTheKnifeStoppedByThePraise) {
    enter();
    auto acts = patient(false);
    double t = play(acts, acts.size(), now());
    clearTrace();
    t = perform(patient(true)[0], t);
    // The board is back at its start and the newcomer has no bandage; the first keeps its own.
    EXPECT_EQ(boardFrames(), std::vector<int>{0});
    EXPECT_FALSE(node("dogs/dog2/centreBone/bandage")->isVisible());
    EXPECT_TRUE(node("dogs/dog1/centreBone2/bandage")->isVisible());
    advance(3.0);
    EXPECT_NEAR(times("timeline", "anim", "dog2").at(0), t + 0.4, kSlack);
    EXPECT_NEAR(times("effect", "file", "sounds/tool/knife1.mp3").at(0), t + 0.4, kSlack);
    std::vector<double> stops;
    for (auto& e : events("stop-effects")) stops.push_back(e["t"].get<double>());
    EXPECT_NEAR(firstAfter(stops, t + 0.5), t + 2.4, kSlack) << "the praise stops the knife";
}

TEST_F(Treatment, OnlyTheEnabledBoneIsPickedAndItsPickEndsTheTouch) {
    enter();
    auto acts = patient(false);
    play(acts, 10, now());           // up to the injection
    advance(7.9 + kFrame);
    ASSERT_TRUE(room->boneEnabled(0));
    clearTrace();

    // Bone 2 is not offered yet: touching it does nothing.
    Vec2 bone2 = ScriptSession::nodeCentre(node("working/bone2"));
    down(bone2);
    move(bone2 + Vec2(30, 0));
    up(bone2 + Vec2(30, 0));
    EXPECT_FALSE(room->boneHeld(1));
    EXPECT_EQ(count("effect", "file", "sounds/selection.mp3"), 0);
    EXPECT_EQ(count("timeline", "file", kBoard), 0);

    // Where bone 1 overlaps selector 2, with step 11 offered as well, the bone's pick ends
    // the touch: step 11 stays offered and the second puppy does not come.
    room->machine.offer(steps::Set::Tool, 11);
    Vec2 both(695, 470);
    ASSERT_TRUE(node("working/bone1")->getBoundingBox().containsPoint(both));
    ASSERT_TRUE(node("select2")->getBoundingBox().containsPoint(both));
    down(both);
    EXPECT_TRUE(room->boneHeld(0));
    EXPECT_EQ(room->currentBone(), 0);
    EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, 11));
    EXPECT_EQ(count("timeline", "anim", "dog2"), 0);
    EXPECT_EQ(events("stop-effects").size(), 0u) << "a bone is picked without stopping the sounds";
    expectHintAt(room->handHint, Vec2(545, 430));
    EXPECT_EQ(boardFrames(), std::vector<int>{55});
    // The spark stops at the first move while a bone is dragged.
    move(both + Vec2(-20, 0));
    EXPECT_FALSE(room->tinySpark->isActive());
    up(both + Vec2(-20, 0));
    room->machine.withdraw(steps::Set::Tool, 11);
}

TEST_F(Treatment, BoneReleasedShortSlidesHomeWithTouchesAccepted) {
    enter();
    auto acts = patient(false);
    play(acts, 10, now());
    advance(7.9 + kFrame);
    Node* bone1 = node("working/bone1");
    const Vec2 home = bone1->getPosition();
    EXPECT_EQ(home, Vec2(672, 500)) << "where the scene file has it";
    EXPECT_EQ(room->boneHome(0), home);

    clearTrace();
    Vec2 at = ScriptSession::nodeCentre(bone1);
    down(at);
    move(at + Vec2(-60, -40));  // still short of the outline
    EXPECT_EQ(bone1->getPosition(), at + Vec2(-60, -40));
    up(at + Vec2(-60, -40));
    const double released = now();
    EXPECT_FALSE(room->boneHeld(0));
    EXPECT_TRUE(room->boneEnabled(0));
    EXPECT_EQ(events("stop-effects").size(), 1u);
    EXPECT_FALSE(room->handHint->isVisible());
    EXPECT_TRUE(room->isSceneTouchEnable()) << "the gate stays open while the bone slides";
    advance(0.1);
    EXPECT_TRUE(room->isSceneTouchEnable());
    advance(0.1 + kFrame);
    EXPECT_EQ(bone1->getPosition(), home);
    EXPECT_NEAR(times("timeline", "anim", "bone1").at(0), released + 0.2, kSlack);

    // Picked again, it goes onto the outline.
    dropOn("working/bone1", "working/boneShadow");
    EXPECT_FALSE(room->boneEnabled(0));
    EXPECT_EQ(room->currentBone(), 0);
}

TEST_F(Treatment, FinaleAfterTheFifthBone) {
    enter();
    auto acts = patient(false);
    double dropped = play(acts, 15, now());  // through bone 5
    ASSERT_FALSE(room->boneEnabled(4));
    EXPECT_EQ(room->currentBone(), 4);
    Node* outline = node("working/boneShadow");
    Node* board = node("working");

    advance(dropped + 1.5 - 2 * kFrame - now());
    EXPECT_TRUE(outline->isVisible());
    advance(3 * kFrame);
    EXPECT_FALSE(outline->isVisible());
    EXPECT_NEAR(times("effect", "file", "sounds/completion.mp3").at(0), dropped + 1.5, kSlack);
    EXPECT_NEAR(times("effect", "file", "sounds/tool/bone-fine.mp3").back(), dropped, kSlack);
    advance(dropped + 3.5 + kFrame - now());
    EXPECT_FALSE(board->isVisible());
    advance(dropped + 5.5 + kFrame - now());
    EXPECT_NEAR(times("timeline", "anim", "bandageIn").at(0), dropped + 5.5, kSlack);
    // The bandage is offered 6 s after the finale started.
    advance(dropped + 7.5 - 2 * kFrame - now());
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 10));
    advance(3 * kFrame);
    EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, 10));
}

TEST_F(Treatment, InstrumentReleasedShortSlidesHomeWithTouchesOut) {
    enter();
    auto acts = patient(false);
    double t = play(acts, 2, now());  // the thermometer is out
    advance(t + 2.0 + kFrame - now());
    Node* meter = node("thermometer");
    clearTrace();
    Vec2 at = ScriptSession::nodeCentre(meter);
    down(at);
    ASSERT_TRUE(room->machine.held(steps::Set::Tool, 2));
    bool lifted = false;
    for (auto& e : events("timeline")) lifted |= e["file"] == kRoom && e.value("frame", -1) == 560;
    EXPECT_TRUE(lifted) << "the room shows the thermometer lifted";
    move(at + Vec2(40, 60));  // nowhere near the puppy
    up(at + Vec2(40, 60));
    EXPECT_FALSE(room->machine.held(steps::Set::Tool, 2));
    EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, 2));
    EXPECT_FALSE(room->isSceneTouchEnable()) << "touches wait while it slides home";
    advance(0.2 + kFrame);
    EXPECT_TRUE(room->isSceneTouchEnable());
    EXPECT_EQ(meter->getPosition(), Vec2(610, 110));
    EXPECT_EQ(count("timeline", "anim", "meterBlink"), 1);
    // Taken again, it goes to the puppy.
    dropOn("thermometer", "dummy");
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 2));
}

TEST_F(Treatment, SyringeHintMovesFromTheShelfToThePuppy) {
    enter();
    auto acts = patient(false);
    double t = play(acts, 8, now());  // through button 4
    advance(t + 2.0 + kFrame - now());
    expectHintAt(room->handHint, Vec2(625, 190));
    t = doAct(acts[8]);               // the syringe tapped
    EXPECT_FALSE(room->handHint->isVisible());
    EXPECT_LT(room->handHint->getPosition().distance(Vec2(530, 175)), 8.0f);
    advance(t + 3.9 + kFrame - now());
    EXPECT_FALSE(room->handHint->isVisible()) << "hidden until the syringe is picked up";
    Vec2 syringe = ScriptSession::nodeCentre(node("injection"));
    down(syringe);
    expectHintAt(room->handHint, Vec2(530, 175));
    up(syringe);
}

TEST_F(Treatment, ABegunCheckUpIsNotOfferedAgainByTheBannerHook) {
    run(scenes::treatment());
    room = dynamic_cast<GamePlaySceneTreatment*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
    closeBanner();
    // The poll at 4 s finds the banner closed: the selectors drop in at 7 s, and hook B
    // would offer step 0 again at 9 s. A quick child taps selector 1 in between.
    advance(8.0 - now());
    ASSERT_TRUE(room->machine.enabled(steps::Set::Tool, 0)) << "the intro offered it";
    tapNode("select1");
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 0));
    advance(9.0 + kFrame - now());
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 0)) << "the hook leaves the begun step alone";
    advance(4.0);
    EXPECT_EQ(count("timeline", "anim", "dog1"), 1);
    EXPECT_TRUE(room->machine.enabled(steps::Set::Tool, 1));
    EXPECT_FALSE(room->machine.enabled(steps::Set::Tool, 0));
}

} // namespace
