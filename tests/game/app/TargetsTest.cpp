// Every control a child must hit, and every thing a child drags or drops onto, has a touch
// area of at least 80 x 80 design points; the controls live at the same time keep 8 points
// apart, and none of them comes within 8 points of the canvas's edge.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/SceneFactory.h"
#include "game/menus/MainMenu.h"
#include "game/services/NodeOps.h"
#include "game/services/SettingsKeys.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace tw;

namespace {

constexpr float kMinTarget = 80;
constexpr float kMinGap = 8;     // between two live controls, and from the canvas's edge

struct Screen {
    const char* name;
    std::function<Scene*()> make;
    std::vector<std::string> steps;     // after 3 s on the screen: taps on nodes, "back", or "wait N"
    std::vector<const char*> controls;  // live together: big enough, apart, clear of the edge
    std::vector<const char*> handled;   // dragged things and drop targets: big enough
    std::vector<const char*> strips = {};  // live strips drawn edge to edge: apart from the controls
};

class Targets : public twtest::GameTest, public ::testing::WithParamInterface<Screen> {
protected:
    twtest::StubApp app;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// The touch area the hit rule uses, in the canvas's coordinates.
Rect touchBox(Node* n) {
    Rect area = nodeops::touchArea(n);
    Node* parent = n->getParent();
    if (!parent) return area;
    Vec2 a = parent->convertToWorldSpace(Vec2(area.getMinX(), area.getMinY()));
    Vec2 b = parent->convertToWorldSpace(Vec2(area.getMaxX(), area.getMaxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The clear space between two boxes: negative when they overlap.
float gap(const Rect& a, const Rect& b) {
    const float dx = std::max(a.getMinX() - b.getMaxX(), b.getMinX() - a.getMaxX());
    const float dy = std::max(a.getMinY() - b.getMaxY(), b.getMinY() - a.getMaxY());
    return std::max(dx, dy);
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.getMinX())) + ", " + std::to_string(int(r.getMinY())) + ") .. (" +
           std::to_string(int(r.getMaxX())) + ", " + std::to_string(int(r.getMaxY())) + ")";
}

TEST_P(Targets, AreBigEnoughApartAndClearOfTheEdge) {
    const Screen& s = GetParam();
    run(s.make());
    advance(3.0);
    for (const std::string& step : s.steps) {
        if (step == "back") key(6);
        else if (step.rfind("wait ", 0) == 0) advance(std::stod(step.substr(5)));
        else tapNode(step);
        advance(1.5);
    }
    std::vector<std::pair<const char*, Rect>> live;
    for (const char* path : s.controls) {
        SCOPED_TRACE(path);
        Node* n = node(path);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(nodeops::onScreen(n)) << "a live control shows";
        const Rect box = touchBox(n);
        EXPECT_GE(box.size.width, kMinTarget) << describe(box);
        EXPECT_GE(box.size.height, kMinTarget) << describe(box);
        EXPECT_GE(box.getMinX(), kMinGap) << describe(box);
        EXPECT_GE(box.getMinY(), kMinGap) << describe(box);
        EXPECT_LE(box.getMaxX(), 960 - kMinGap) << describe(box);
        EXPECT_LE(box.getMaxY(), 640 - kMinGap) << describe(box);
        for (const auto& [other, otherBox] : live)
            EXPECT_GE(gap(box, otherBox), kMinGap) << "too close to " << other << ": " << describe(box) << " and "
                                                   << describe(otherBox);
        live.emplace_back(path, box);
    }
    for (const char* path : s.strips) {
        SCOPED_TRACE(path);
        Node* n = node(path);
        ASSERT_NE(n, nullptr);
        const Rect box = touchBox(n);
        for (const auto& [other, otherBox] : live)
            EXPECT_GE(gap(box, otherBox), kMinGap) << "too close to " << other << ": " << describe(box) << " and "
                                                   << describe(otherBox);
    }
    for (const char* path : s.handled) {
        SCOPED_TRACE(path);
        Node* n = node(path);
        ASSERT_NE(n, nullptr);
        const Rect box = touchBox(n);
        EXPECT_GE(box.size.width, kMinTarget) << describe(box);
        EXPECT_GE(box.size.height, kMinTarget) << describe(box);
    }
}

Scene* firstStartMenu() { return MainMenu::createScene(); }
Scene* menu() {
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    return MainMenu::createScene();
}

// Into a room: the banner closed once the loading overlay has gone, its poll passed.
const std::vector<std::string> kBannerClosed = {"cross", "wait 2"};

INSTANTIATE_TEST_SUITE_P(
    Screens, Targets,
    ::testing::Values(
        Screen{"CookieBanner", firstStartMenu, {}, {"cookiesOkBtn", "playBtn"}, {}, {"cookiesBg"}},
        Screen{"MainMenu", menu, {}, {"playBtn", "moreFun", "privacybtn", "rateusbtn", "soundItem", "title"}, {}},
        Screen{"RateUs", menu, {"rateusbtn"}, {"rateUsNode/yes", "rateUsNode/no"}, {}},
        Screen{"ExitDialog", menu, {"back"}, {"dialogNode/text/yes", "dialogNode/text/no"}, {}},
        Screen{"PrivacyNotice", menu, {"privacybtn"}, {"crossButton"}, {}},
        Screen{"BigBanner", scenes::selection, {}, {"cross"}, {}},
        Screen{"Selection", scenes::selection, kBannerClosed,
               {"homeBtn", "soundItem", "apppromotionbtn", "spa", "eating", "treatment", "dressUp"}, {}},
        Screen{"Spa", scenes::spa, kBannerClosed,
               {"homeBtn", "nextBtn", "soundItem", "apppromotionbtn", "shampo", "shower", "towel", "brush", "droper"},
               {"brush1", "dummy", "teethDummy", "droper1"}},
        Screen{"Eating", scenes::eating, {"cross", "wait 5", "select1", "wait 3"},
               {"homeBtn", "nextBtn", "soundItem", "apppromotionbtn", "grid/btn1", "grid/btn2", "grid/btn3",
                "grid/btn4", "milk"},
               {"bowlUpper", "dummy", "plate", "working1/egg", "working1/stove", "eggMain", "working2/pizzaItems",
                "working2/pizzaPlate", "working2/ovenDoor", "pizzaMain", "select1", "select2"}},
        Screen{"Treatment", scenes::treatment, {"cross", "wait 5", "select1", "wait 3"},
               {"homeBtn", "nextBtn", "soundItem", "apppromotionbtn", "grid/btn1", "grid/btn2", "grid/btn3",
                "grid/btn4"},
               {"thermometer", "xray", "scope", "injection", "bandage", "dummy", "select1", "select2",
                "working/bone1", "working/bone2", "working/bone3", "working/bone4", "working/bone5",
                "working/boneShadow"}},
        Screen{"DressUp", scenes::dressUp, kBannerClosed,
               {"homeBtn", "cameraBtn", "soundItem", "apppromotionbtn", "select1", "mainGrid/btn1",
                "mainGrid/btn2", "mainGrid/btn3", "mainGrid/btn4"},
               {"rect"}},
        Screen{"DressUpPanel", scenes::dressUp, {"cross", "wait 2", "mainGrid/btn1"},
               {"grid/up", "grid/down", "grid/thumb0", "grid/thumb1", "grid/thumb2"}, {}}),
    [](const ::testing::TestParamInfo<Screen>& test) { return std::string(test.param.name); });

} // namespace
