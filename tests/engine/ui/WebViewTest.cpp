// The web view: trace, loading and failure lines, page text, scrolling by drag.
#include "engine/ui/WebView.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Context.h"
#include "engine/base/MainQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/InFlight.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRasteriser.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Texture.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetWait.h"

using namespace tw;
using twtest::Reply;

namespace {

Reply route(const std::string& path) {
    Reply r;
    if (path == "/privacy-mobile.html") {
        r.body = "<html><head><title>Privacy</title></head><body><h1>Privacy</h1>";
        for (int i = 0; i < 40; ++i) r.body += "<p>We keep nothing about you &amp; your puppies.</p>";
        r.body += "</body></html>";
    } else {
        r.status = 404;
    }
    return r;
}

// Text as a drawing backend would give it: 9 points a byte, lines of 22, blank textures.
struct FixedWidthText : TextRasteriser {
    float measure(const std::string& s, float) override { return 9.0f * static_cast<float>(s.size()); }
    float lineHeight(float) override { return 22; }
    Texture* rasterise(const std::string& s, float size, Color4B, const std::string& key) override {
        return Texture::create(key, static_cast<int>(measure(s, size)), 22);
    }
};

class WebViewTest : public twtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Context::getCurrent().setTextRasteriser(std::make_unique<FixedWidthText>());
        scene = Scene::create();
        run(scene);
        view = WebView::create();
        view->setPosition(475.26f, 304.47f);
        view->setContentSize(Size(800, 400));
        view->setScalesPageToFit(true);
        scene->addChild(view);
    }
    // Plays frames until the page has answered; bounded, since a real worker fetches it.
    bool settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (view->getState() == WebView::State::Loading) {
            if (std::chrono::steady_clock::now() > end) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    twtest::LoopbackServer server{route};
    Scene* scene = nullptr;
    WebView* view = nullptr;
};

TEST_F(WebViewTest, LoadRecordsTheUrlShowsLoadingThenThePageText) {
    const std::string url = server.url("/privacy-mobile.html");
    view->loadURL(url);
    auto shown = events("webview");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["url"], url);
    EXPECT_EQ(view->getState(), WebView::State::Loading);
    EXPECT_EQ(view->getText(), WebView::kLoadingText);

    ASSERT_TRUE(settle());
    EXPECT_EQ(view->getState(), WebView::State::Loaded);
    EXPECT_EQ(view->getText().rfind("Privacy\n\nWe keep nothing about you & your puppies.", 0), 0u);
    // Wrapped to the box: more lines than fit, none wider than the text area.
    EXPECT_GT(view->getLines().size() * view->getLineHeight(), 400.0f);
}

TEST_F(WebViewTest, PageThatCannotBeFetchedShowsTheFriendlyLine) {
    view->loadURL(server.url("/gone.html"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(view->getState(), WebView::State::Failed);
    EXPECT_EQ(view->getText(), WebView::kFailedText);
}

TEST_F(WebViewTest, TheOfflineCopyStandsInUntilThePageArrivesAndStaysWhenItCannot) {
    view->setOfflineCopy("Our copy.\nSecond line.");
    view->loadURL(server.url("/privacy-mobile.html"));
    EXPECT_EQ(view->getText(), "Our copy.\nSecond line.") << "while the page loads";
    EXPECT_TRUE(view->showsOfflineCopy());
    ASSERT_TRUE(settle());
    EXPECT_EQ(view->getState(), WebView::State::Loaded);
    EXPECT_EQ(view->getText().rfind("Privacy\n", 0), 0u) << "the page replaced the copy";
    EXPECT_FALSE(view->showsOfflineCopy());

    auto* other = WebView::create();
    other->setContentSize(Size(800, 400));
    scene->addChild(other);
    other->setOfflineCopy("Our copy.");
    other->loadURL(server.url("/gone.html"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (other->getState() == WebView::State::Loading && std::chrono::steady_clock::now() < end) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(other->getState(), WebView::State::Failed);
    EXPECT_EQ(other->getText(), "Our copy.") << "no failure line over the copy";
}

TEST_F(WebViewTest, TheWheelOverTheBoxScrollsItAndNothingElse) {
    view->loadURL(server.url("/privacy-mobile.html"));
    ASSERT_TRUE(settle());
    const float step = WebView::kWheelLines * view->getLineHeight();
    auto& dispatcher = *Context::getCurrent().getDirector().getEventDispatcher();
    dispatcher.dispatchWheel({475, 300}, -2);  // towards the user: further down the page
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 2 * step);
    dispatcher.dispatchWheel({475, 300}, 0.5f);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 1.5f * step);
    dispatcher.dispatchWheel({20, 20}, -5);  // outside the box
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 1.5f * step);
    dispatcher.dispatchWheel({475, 300}, 100);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 0.0f);
}

TEST_F(WebViewTest, ViewRemovedBeforeThePageArrivesIsLeftAlone) {
    view->loadURL(server.url("/privacy-mobile.html"));
    view->removeFromParent();
    frames(1);  // the release pool frees the view
    // The answer is delivered in a later frame to a view that no longer exists. It may
    // come before or after the frame above, so wait for its delivery, not for its posting.
    ASSERT_TRUE(twtest::drainUntil([] { return tw::network::transfersInFlight() == 0; }));
    EXPECT_EQ(Context::getCurrent().getMainQueue().pending(), 0u);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(WebViewTest, DraggingInsideTheBoxScrollsWithinThePage) {
    view->loadURL(server.url("/privacy-mobile.html"));
    ASSERT_TRUE(settle());
    const float max = view->getMaxScrollOffset();
    ASSERT_GT(max, 0.0f);

    down({475, 300});
    move({475, 400});
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 100.0f);
    move({475, 100});
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 0.0f);  // never above the top
    up({475, 100});

    view->setScrollOffset(max + 500);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), max);   // nor below the end

    // A drag that starts outside the box leaves the page where it is.
    down({20, 20});
    move({20, 600});
    up({20, 600});
    EXPECT_FLOAT_EQ(view->getScrollOffset(), max);
}

TEST_F(WebViewTest, DrawnTextStaysInsideTheBox) {
    view->loadURL(server.url("/privacy-mobile.html"));
    ASSERT_TRUE(settle());
    view->setScrollOffset(37);  // lines cut by both edges
    DrawList list;
    Context::getCurrent().getDirector().buildDrawList(list);
    const Rect box = view->getBoundingBox();
    ASSERT_GT(list.quads().size(), 2u);
    for (auto& q : list.quads())
        for (auto& v : q.v) {
            EXPECT_GE(v.x, box.getMinX() - 0.01f);
            EXPECT_LE(v.x, box.getMaxX() + 0.01f);
            EXPECT_GE(v.y, box.getMinY() - 0.01f);
            EXPECT_LE(v.y, box.getMaxY() + 0.01f);
        }
}

// A hostile page: a mebibyte of one word. Only its first 256 KiB are taken, and the word is
// broken into lines that fit the box, so the page lays out as quickly as an ordinary one.
TEST_F(WebViewTest, AHugePageOfOneWordIsCutAndBrokenIntoLinesThatFit) {
    view->showPage(std::string(1 << 20, 'w'));
    const auto& lines = view->getLines();
    size_t taken = 0;
    for (const auto& l : lines) {
        taken += l.size();
        ASSERT_LE(9.0f * static_cast<float>(l.size()), 800 - 2 * WebView::kPadding);
    }
    EXPECT_EQ(taken, 256u * 1024);
    EXPECT_EQ(lines.size(), (256u * 1024 + 85) / 86) << "86 letters of 9 points fit in 776";

    // Cut between characters, never inside one: 3-byte characters straddling the limit.
    std::string page;
    while (page.size() < 300 * 1024) page += "\xE2\x98\xBA";
    view->showPage(page);
    taken = 0;
    for (const auto& l : view->getLines()) taken += l.size();
    EXPECT_EQ(taken, 256u * 1024 / 3 * 3);
}

} // namespace
