// The rooms side by side: the registry's rows, and what differs in the frame they share.
#include "game/activities/ActivityScene.h"
#include "game/activities/Rooms.h"
#include "game/activities/dressup/DressUpTable.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/eating/EatingSteps.h"
#include "game/activities/eating/GamePlaySceneEating.h"
#include "game/activities/spa/GamePlaySceneSpa.h"
#include "game/activities/spa/SpaTable.h"
#include "game/activities/treatment/GamePlaySceneTreatment.h"
#include "game/activities/treatment/TreatmentSteps.h"
#include "game/app/SceneFactory.h"

namespace activities {

namespace {
// Spa, eating and treatment: the gate shuts and every script stops on the way home; next
// only shuts the gate. The touch that pressed the button is handled to the end.
constexpr ActivityExit homeFromPhysics(tw::Scene* (*target)(), bool interScene) {
    return {.target = target, .throughInterScene = interScene, .closesGate = true, .stopsActions = true,
            .endsTouch = false, .handPointer = -1};
}
constexpr ActivityExit nextFromPhysics() {
    return {.target = nullptr, .throughInterScene = true, .closesGate = true, .stopsActions = false,
            .endsTouch = false, .handPointer = -1};
}
constexpr const char* kTinySpark = "particles/tinyExp.plist";

// Who answers a touch in each room, and how: the first puppy wiggles with a bark, the
// second hops with a happy sigh, the girl tilts her head and giggles.
constexpr const char* kBark = "sounds/reactions/bark.mp3";
constexpr const char* kSigh = "sounds/reactions/sigh.mp3";
constexpr const char* kGiggle = "sounds/reactions/giggle.mp3";
constexpr Reaction kSpaCast[] = {{"dog", "dog1.csb", "wiggle", kBark}, {"girl", "girl.csb", "tilt", kGiggle}};
constexpr Reaction kKitchenCast[] = {{"dogs/dog1", "Level2_Dog1.csb", "wiggle", kBark},
                                     {"dogs/dog2", "Level2_Dog2.csb", "hop", kSigh},
                                     {"girl", "Level2_Girl.csb", "tilt", kGiggle}};
constexpr Reaction kDoctorsCast[] = {{"dogs/dog1", "Level3_Dog1.csb", "wiggle", kBark},
                                     {"dogs/dog2", "Level3_Dog2.csb", "hop", kSigh},
                                     {"girl", "Level2_Girl.csb", "tilt", kGiggle}};
constexpr Reaction kDressingCast[] = {{"dogs/dog1", "DressUpDog1.csb", "wiggle", kBark},
                                      {"dogs/dog2", "DressUpDog2.csb", "hop", kSigh}};

constexpr ActivityConfig kSpa = {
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
    .next = nextFromPhysics(),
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
    .cast = kSpaCast,
};

constexpr ActivityConfig kEating = {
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
    .next = nextFromPhysics(),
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
    .cast = kKitchenCast,
};

constexpr ActivityConfig kTreatment = {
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
    .next = nextFromPhysics(),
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
    .cast = kDoctorsCast,
};

// Dress-up never ends: next only restarts it. Its buttons are alternatives that end the
// touch, they leave the gate as it is, and the puppies have no idle loop.
constexpr ActivityConfig kDressUp = {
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
    .next = {.target = nullptr, .throughInterScene = false, .closesGate = false, .stopsActions = true,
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
    .cast = kDressingCast,
};

} // namespace

} // namespace activities

namespace rooms {

// The four rooms in the order the selection offers them and "next" chains them:
// spa, eating, treatment, dress-up. Dress-up has no end: its next button starts it anew.
const std::vector<const Room*>& builtIn() {
    using namespace activities;
    static const Room spaRow{.name = "spa", .sceneNumber = 1, .create = GamePlaySceneSpa::createScene, .config = &kSpa,
                          .table = &spa::table(), .next = "eating", .button = {"spa"}, .levelComplete = 1};
    static const Room eatingRow{.name = "eating", .sceneNumber = 2, .create = GamePlaySceneEating::createScene,
                             .config = &kEating, .table = &eating::table(), .next = "treatment",
                             .button = {"eating"}, .levelComplete = 2};
    static const Room treatmentRow{.name = "treatment", .sceneNumber = 3, .create = GamePlaySceneTreatment::createScene,
                                .config = &kTreatment, .table = &treatment::table(), .next = "dressUp",
                                .button = {"treatment"}, .levelComplete = 3};
    static const Room dressUpRow{.name = "dressUp", .sceneNumber = 4, .create = GamePlaySceneDressUp::createScene,
                              .config = &kDressUp, .table = &dressup::table(), .next = "dressUp",
                              .button = {"dressUp"}, .levelComplete = 0};
    static const std::vector<const Room*> rows = {&spaRow, &eatingRow, &treatmentRow, &dressUpRow};
    return rows;
}

} // namespace rooms
