#pragma once
#include <new>
#include <optional>
#include <span>

#include "engine/base/Geometry.h"
#include "game/activities/Coach.h"
#include "game/activities/PromoLayer.h"
#include "game/activities/Reactions.h"
#include "game/activities/Rooms.h"
#include "game/activities/steps/StepMachine.h"

namespace tw {
class ParticleSystemQuad;
class PhysicsWorld;
class Scene;
class Sprite;
class Timeline;
} // namespace tw

// Where a button of an activity leads, and how the scene is left.
struct ActivityExit {
    tw::Scene* (*target)();   // a new scene of the next screen; null: the room's next room
    bool throughInterScene;   // runWithInterScene rather than runScene (the same fade)
    bool closesGate;          // the gate stays shut until the next scene's exit dialog opens it
    bool stopsActions;        // ends the polling and every running script of the layer
    bool endsTouch;           // the touch goes no further (dress-up); otherwise the prologue goes on
    int handPointer;          // written to "HandPointerPosition" on the way out; -1 writes nothing
};

// What the rooms do differently in the frame they share, one per row of the registry
// (ActivityTable.cpp). The rooms' own steps are their tables, run by the step machine.
struct ActivityConfig {
    enum class Intro {
        Hooks,          // wait introLead, hook A, wait 2 s, hook B
        PulseSelector,  // wait introLead, pulse "select1", enable step 0
    };

    bool physics;                // created in a scene with a physics world
    const char* sceneFile;
    bool buttonsOnEnter;         // buttons made when the layer is entered, not by the initialiser
    tw::Vec2 nextPos, homePos, soundPos, handPos;
    float nextScale;             // dress-up's next button is made at scale 0 and stays so
    const char* extraButton;     // dress-up's camera, or nullptr
    tw::Vec2 extraButtonPos;
    const char* sparkFile;       // `tinySpark`
    bool sparkFirst;             // the spark fires before the buttons are tested (dress-up)
    bool hasDressBurst;
    ActivityExit home, next;
    const char* startSound;      // played when the enter transition has finished, or nullptr
    Intro intro;
    float introLead;
    const char* hookA;           // `sceneTimeline` plays it once
    const char* hookB;           // `sceneTimeline` loops it
    bool hookBOpensStep0;        // hook B also enables step 0
    bool bannerClosedIntro;      // the hooks run again once the big banner has been closed
    bool idleLoop;
    const char* girlNode;        // the girl of the scene file and her timeline file
    const char* girlFile;
    const char* dogNode;         // the puppy of the idle loop, or nullptr
    const char* dogFile;
    std::span<const Reaction> cast;  // the characters that answer a touch, and how
};

namespace activities {
inline constexpr const char* kStartBanner = "sounds/Makeupstart.mp3";
inline constexpr int kToolSlots = 30;
// The idle loop of the girl (and the spa's puppy): one pass lasts 7.933 s.
inline constexpr float kIdleLead = 0.1f, kIdleBreath = 3.333f, kIdleRest = 4.5f;
inline constexpr float kHookGap = 2.0f;
inline constexpr float kBannerLead = 3.0f;  // 1 s + 2 s before hook A once the banner has closed
// The coach's hand: over the room, its buttons and its bursts; under the black frame and the popups.
inline constexpr int kCoachZ = 7;
} // namespace activities

// The frame every room is built in: its scene file and timeline, the home, next and sound
// buttons, the hint hand and the bursts, the promotion overlays on entry, the intro and
// idle loop, the touch prologue and the way out. The room itself is its row's table, run
// by `machine`; the frame answers the machine's questions (steps::StepRoom).
//
// A room with something truly its own adds it through the hooks below: addOwnNodes() hands
// the machine nodes the room makes itself, setUpActivity() looks up the rest once the
// table's set-up has run, activityTouchBegan/Moved/Ended() run after the common part of
// each touch callback (by default: the machine), and onIntroStart() runs when the enter
// transition has finished, before the intro.
class ActivityScene : public PromoLayer, private steps::StepRoom, private CoachRoom {
public:
    ~ActivityScene() override;

    // A room with no code of its own: its row and its table are the whole of it.
    static tw::Scene* createScene(const rooms::Room& row);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(tw::Touch* touch, tw::Event* event) override;
    void onTouchMoved(tw::Touch* touch, tw::Event* event) override;
    void onTouchEnded(tw::Touch* touch, tw::Event* event) override;
    void onTouchCancelled(tw::Touch* touch, tw::Event* event) override;
    void onAcceleration(tw::Acceleration* acc, tw::Event* event) override;

    void setPhyWorld(tw::PhysicsWorld* world);
    void LoadButton();

    const ActivityConfig& config() const { return cfg; }
    const rooms::Room& room() const { return row; }

    tw::PhysicsWorld* physicsWorld = nullptr;
    tw::Node* sceneNode = nullptr;
    tw::Timeline* sceneTimeline = nullptr;
    tw::Sprite* homeBtn = nullptr;
    tw::Sprite* nextBtn = nullptr;
    tw::Sprite* cameraBtn = nullptr;      // dress-up only
    tw::Sprite* handHint = nullptr;
    tw::ParticleSystemQuad* bigBurst = nullptr;
    tw::ParticleSystemQuad* tinySpark = nullptr;
    tw::ParticleSystemQuad* dressBurst = nullptr;  // not in dress-up
    tw::Node* girl = nullptr;
    tw::Timeline* girlTimeline = nullptr;
    tw::Node* dog = nullptr;              // the spa's puppy
    tw::Timeline* dogTimeline = nullptr;
    tw::Layer* levelUp = nullptr;         // the popup, once the last round is over
    Coach* coach = nullptr;               // shows the way when the child has let a step wait
    // The room's steps and every flag of them.
    steps::StepMachine machine;
    // The characters, who answer a touch outside the steps.
    Reactions reactions;

protected:
    explicit ActivityScene(const rooms::Room& room);

    // Makes the scene of a room's class: with a physics world or without, as its row says.
    template <class T>
    static tw::Scene* makeScene(const rooms::Room& row) {
        return adopt(new (std::nothrow) T(row));
    }
    static tw::Scene* adopt(ActivityScene* layer);

    // The room's initialiser: initWithWorld() or initPlain(), as its row says.
    virtual bool initRoom(tw::PhysicsWorld* world);
    // The physics activities' initialiser (spa, eating, treatment).
    bool initWithWorld(tw::PhysicsWorld* world);
    // The dress-up initialiser: a plain scene, buttons made on entry.
    bool initPlain();

    // --- hooks for the rooms ---
    // Before the table is bound: nodes the room makes itself, and its hooks.
    virtual void addOwnNodes() {}
    // Once the table's set-up has run.
    virtual void setUpActivity() {}
    // When the enter transition has finished, before the intro runs.
    virtual void onIntroStart() {}
    // After the prologue; p is in the layer's space. Returns whether to claim the touch.
    // A touch it does something with (the machine's steps, the room's own controls) sets
    // `touchAnswered`; one that does nothing may make a character answer.
    virtual bool activityTouchBegan(tw::Vec2 p, tw::Touch* touch);
    virtual void activityTouchMoved(tw::Vec2 p, tw::Touch* touch);
    virtual void activityTouchEnded(tw::Vec2 p, tw::Touch* touch);
    // The two intro hooks of the table; an activity may add to them.
    virtual void hookA();
    virtual void hookB();
    // The coach's way on: the machine's first step waiting on screen. A room with controls
    // of its own that lead to the steps (dress-up's categories) adds them.
    std::optional<CoachWay> wayOn() override;
    bool touchAnswered = false;

    void onBannerClosed() override;

    // Wait, hook A, wait 2 s, hook B, run on the layer.
    void runHooks(float lead);
    void runIntro();
    void runIdleLoop();
    void idleAction1();
    void idleAction2();
    void leave(const ActivityExit& exit);
    // The level-complete popup for this room's number at z-order 20, next and home shrunk
    // to nothing, the sound button hidden.
    tw::Layer* openLevelUp();

    const rooms::Room& row;
    const ActivityConfig& cfg;

private:
    void loadSceneFile();
    void bindTable();
    void addCoach();

    // --- steps::StepRoom ---
    tw::Node* stage() override { return this; }
    void sound(const char* file, bool looped) override;
    void stopSounds() override;
    void openGate() override;
    void closeGate() override;
    void moveHint(tw::Vec2 at) override;
    void showHint(bool shown) override;
    void burst() override;
    void stopSpark() override;
    void pulse(tw::Node* node) override;
    // The two cheers, then the popup.
    void finished() override;
    void stepsChanged() override;

    // --- CoachRoom ---
    const char* coachName() const override { return row.name; }
    bool coachMayShow() override;
    void sayPrompt(const char* clip) override;
    tw::Node* roomHint() override;
};
