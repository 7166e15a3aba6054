// Every control a child must hit has a target of at least 80 x 80 design points, all of it
// on the 960 x 640 canvas.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneFactory.h"
#include "game/menus/MainMenu.h"
#include "game/services/SettingsKeys.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace tw;

namespace {

// Opens one screen per parameter, brings it to the wanted state by taps or the back key, then
// measures the listed controls against the minimum size and the canvas. The table at the end
// supplies the screens, and the single test body does the same work for each row. A new screen
// needs only a new row.
constexpr float kMinTarget = 80;

struct Screen {
    const char* name;
    // A function and not a finished scene, because the table is built before the test bodies run;
    // the scene is made inside the test.
    std::function<Scene*()> make;
    std::vector<std::string> steps;     // taps on nodes, or "back", after 3 s on the screen
    std::vector<const char*> controls;  // node paths
};

class Targets : public twtest::GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    twtest::StubApp app;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Screen; failures
// then show the name instead of raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

TEST_P(Targets, AreBigEnoughAndOnTheScreen) {
    const Screen& s = GetParam();
    run(s.make());
    advance(3.0);
    for (const std::string& step : s.steps) {
        if (step == "back") key(6);
        else tapNode(step);
        // Gives each step time to play out before the next one or the measuring: RateUs is
        // measured 3.0 + 1.5 = 4.5 s in.
        advance(1.5);
    }
    const Rect canvas(0, 0, 960, 640);
    for (const char* path : s.controls) {
        SCOPED_TRACE(path);
        Node* n = node(path);
        // A missing node ends the test for this screen, so the paths after it go unchecked.
        ASSERT_NE(n, nullptr);
        Rect box = twtest::worldBox(n);
        EXPECT_GE(box.size.width, kMinTarget) << "at " << box.getMinX() << ", " << box.getMinY();
        EXPECT_GE(box.size.height, kMinTarget) << "at " << box.getMinX() << ", " << box.getMinY();
        // The slack absorbs float rounding at the edges: -0.005 passes, -0.02 fails. The size
        // checks above have none.
        EXPECT_GE(box.getMinX(), canvas.getMinX() - 0.01f);
        EXPECT_GE(box.getMinY(), canvas.getMinY() - 0.01f);
        EXPECT_LE(box.getMaxX(), canvas.getMaxX() + 0.01f);
        EXPECT_LE(box.getMaxY(), canvas.getMaxY() + 0.01f);
    }
}

Scene* firstStartMenu() { return MainMenu::createScene(); }
Scene* menu() {
    // Must be stored before the scene is created for the menu to come up without the cookie
    // banner.
    UserDefault::getInstance()->setBoolForKey(keys::kCookiesShow, true);
    return MainMenu::createScene();
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, Targets,
    ::testing::Values(
        Screen{"CookieBanner", firstStartMenu, {}, {"cookiesOkBtn", "cookiesBg"}},
        Screen{"MainMenu", menu, {}, {"playBtn", "moreFun", "privacybtn", "rateusbtn", "soundItem"}},
        Screen{"RateUs", menu, {"rateusbtn"}, {"rateUsNode/yes", "rateUsNode/no"}},
        Screen{"ExitDialog", menu, {"back"}, {"dialogNode/text/yes", "dialogNode/text/no"}},
        Screen{"PrivacyNotice", menu, {"privacybtn"}, {"crossButton"}},
        Screen{"Selection", scenes::selection, {},
               {"cross", "homeBtn", "soundItem", "apppromotionbtn", "spa", "eating", "treatment", "dressUp"}},
        Screen{"Spa", scenes::spa, {}, {"cross", "homeBtn", "nextBtn", "soundItem", "apppromotionbtn"}},
        Screen{"Eating", scenes::eating, {}, {"homeBtn", "nextBtn", "soundItem", "apppromotionbtn"}},
        Screen{"Treatment", scenes::treatment, {}, {"homeBtn", "nextBtn", "soundItem", "apppromotionbtn"}},
        Screen{"DressUp", scenes::dressUp, {}, {"homeBtn", "cameraBtn", "soundItem", "apppromotionbtn"}}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

} // namespace
