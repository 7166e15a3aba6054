// The four activities side by side: what differs in the frame they share.
#include "game/activities/ActivityScene.h"
#include "game/app/SceneFactory.h"

namespace activities {

namespace {
// Spa, eating and treatment: the gate shuts and every script stops on the way home; next
// only shuts the gate. The touch that pressed the button is handled to the end.
constexpr ActivityExit homeFromPhysics(tw::Scene* (*target)(), bool interScene) {
    return {.target = target, .throughInterScene = interScene, .closesGate = true, .stopsActions = true,
            .endsTouch = false, .handPointer = -1};
}
constexpr ActivityExit nextFromPhysics(tw::Scene* (*target)()) {
    return {.target = target, .throughInterScene = true, .closesGate = true, .stopsActions = false,
            .endsTouch = false, .handPointer = -1};
}
constexpr const char* kTinySpark = "particles/tinyExp.plist";
} // namespace

const ActivityConfig kSpa = {
    .sceneNumber = 1,
    .physics = true,
    .sceneFile = "Level1.csb",
    .buttonsOnEnter = false,
    // A finger's width clear of the canvas's left edge (the layout first had them at x = 45).
    .nextPos = {56, 213},
    .homePos = {56, 306},
    .soundPos = {56, 122},
    .handPos = {630, 330},
    .nextScale = 1,
    .extraButton = nullptr,
    .extraButtonPos = {},
    .sparkFile = kTinySpark,
    .sparkFirst = false,
    .hasDressBurst = true,
    .home = homeFromPhysics(scenes::selection, false),
    .next = nextFromPhysics(scenes::eating),
    .startSound = "sounds/tool/startSP.mp3",
    .intro = ActivityConfig::Intro::Hooks,
    .introLead = 1.0f + 2.0f,
    .hookA = "btnIn",
    .hookB = "shampo",
    .hookBOpensStep0 = true,
    .bannerClosedIntro = true,
    .idleLoop = true,
    .girlNode = "girl",
    .girlFile = "girl.csb",
    .dogNode = "dog",
    .dogFile = "dog1.csb",
};

const ActivityConfig kEating = {
    .sceneNumber = 2,
    .physics = true,
    .sceneFile = "Level2.csb",
    .buttonsOnEnter = false,
    // The bottom row clear of the canvas's edges and 12 points apart (first at y = 42 from x = 40).
    .nextPos = {144, 52},
    .homePos = {52, 52},
    .soundPos = {236, 52},
    .handPos = {575, 400},
    .nextScale = 1,
    .extraButton = nullptr,
    .extraButtonPos = {},
    .sparkFile = kTinySpark,
    .sparkFirst = false,
    .hasDressBurst = true,
    .home = homeFromPhysics(scenes::selection, false),
    .next = nextFromPhysics(scenes::treatment),
    .startSound = "sounds/startEat.mp3",
    .intro = ActivityConfig::Intro::PulseSelector,
    .introLead = 1.0f,
    .hookA = "btnIn",
    .hookB = "shampo",
    .hookBOpensStep0 = true,
    .bannerClosedIntro = true,
    .idleLoop = true,
    .girlNode = "girl",
    .girlFile = "Level2_Girl.csb",
    .dogNode = nullptr,
    .dogFile = nullptr,
};

const ActivityConfig kTreatment = {
    .sceneNumber = 3,
    .physics = true,
    .sceneFile = "Level3.csb",
    .buttonsOnEnter = false,
    // The bottom row clear of the canvas's edges and 12 points apart (first at y = 42 from x = 40).
    .nextPos = {144, 52},
    .homePos = {52, 52},
    .soundPos = {236, 52},
    .handPos = {575, 400},
    .nextScale = 1,
    .extraButton = nullptr,
    .extraButtonPos = {},
    .sparkFile = kTinySpark,
    .sparkFirst = false,
    .hasDressBurst = true,
    // The doctor's home button goes all the way back to the main menu.
    .home = homeFromPhysics(scenes::mainMenu, true),
    .next = nextFromPhysics(scenes::dressUp),
    .startSound = "sounds/startSP.mp3",
    .intro = ActivityConfig::Intro::PulseSelector,
    .introLead = 1.0f,
    .hookA = "btnIn",
    .hookB = "shampo",
    .hookBOpensStep0 = true,
    .bannerClosedIntro = true,
    .idleLoop = true,
    .girlNode = "girl",
    .girlFile = "Level2_Girl.csb",
    .dogNode = nullptr,
    .dogFile = nullptr,
};

// Dress-up never ends: next only restarts it. Its buttons are alternatives that end the
// touch, they leave the gate as it is, and the puppies have no idle loop.
const ActivityConfig kDressUp = {
    .sceneNumber = 4,
    .physics = false,
    .sceneFile = "DressUp.csb",
    .buttonsOnEnter = true,
    .nextPos = {40, 340},
    .homePos = {52, 52},
    .soundPos = {236, 52},
    .handPos = {455, 200},
    .nextScale = 0,
    .extraButton = "camera.png",
    .extraButtonPos = {144, 52},
    .sparkFile = "particles/moveParticle.plist",
    .sparkFirst = true,
    .hasDressBurst = false,
    .home = {.target = scenes::selection, .throughInterScene = false, .closesGate = false, .stopsActions = true,
             .endsTouch = true, .handPointer = 6},
    .next = {.target = scenes::dressUp, .throughInterScene = false, .closesGate = false, .stopsActions = true,
             .endsTouch = true, .handPointer = -1},
    .startSound = nullptr,
    .intro = ActivityConfig::Intro::Hooks,
    .introLead = 0.5f,
    .hookA = "gridIn",
    .hookB = "blink",
    .hookBOpensStep0 = false,
    .bannerClosedIntro = false,
    .idleLoop = false,
    .girlNode = nullptr,
    .girlFile = nullptr,
    .dogNode = nullptr,
    .dogFile = nullptr,
};

} // namespace activities
