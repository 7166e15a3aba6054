// The privacy notice offline: parents read the copy that came with the game.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Context.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/WebView.h"
#include "game/menus/MainMenu.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "game/services/SettingsKeys.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace tw;

namespace {

class PrivacyNoticeTest : public twtest::GameTest {
protected:
    // The base fixture comes first, so that the address set here is in place after its setup and
    // before any scene is built.
    void SetUp() override {
        GameTest::SetUp();
        // Nothing listens on port 1 of loopback: the page cannot be fetched.
        GameServices::getCurrent().getDeploymentSettings().setPrivacyHost("http://127.0.0.1:1");
    }
    twtest::StubApp app;
};

TEST_F(PrivacyNoticeTest, WithoutTheNetworkTheNoticeShowsTheCopyThatCameWithTheGame) {
    // Stored ahead of createScene, so that the menu finds it already set when it is built.
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kCookiesShow, true);
    run(MainMenu::createScene());
    advance(3.0);
    Rect box = twtest::worldBox(node("privacybtn"));
    tap(Vec2(box.getMidX(), box.getMidY()));
    advance(0.5);
    // dynamic_cast gives null for a node of another type, and the ASSERT ends the test before the
    // loop below uses the pointer.
    auto* view = dynamic_cast<WebView*>(node("webView"));
    ASSERT_NE(view, nullptr);
    // The limit is in real time, because the connection attempt does not follow the game's clock.
    // Each turn runs one frame and sleeps 5 ms; after ten seconds the loop gives up, and a view
    // that is still loading fails the state check instead of hanging the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (view->getState() == WebView::State::Loading && std::chrono::steady_clock::now() < end) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(view->getState(), WebView::State::Failed);
    const std::string& text = view->getText();
    // With 0 as its start, rfind can match only at the very beginning, so this is a prefix test:
    // text that merely contains the sentence further down gives npos and fails.
    EXPECT_EQ(text.rfind("This is the copy of our privacy notice that came with the game.\n\nPrivacy, for parents\n", 0), 0u)
        << text.substr(0, 200);
    for (const char* part : {"sends no identifier", "\"promotion\": false", "~/.local/share/tailwaggers"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_GT(view->getMaxScrollOffset(), 0.0f) << "longer than the box: it scrolls";
}

} // namespace
