/*
 * Opens the screen of promoted games over an empty layer and checks its pages, pictures, links and
 * closing. Pictures and links are put into the store and the data directory before open(), because
 * a screen picks its pictures when it is built and an open one is not expected to change. Every
 * open() builds a new scene and points screen at the new instance, so reopening within a test
 * shows what carries over: stored values and shared textures. What the screen did is read from the
 * trace of timelines, host calls and opened links.
 */
#include "game/promotion/GamePlay.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Context.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Texture.h"
#include "engine/storage/UserDefault.h"
#include "game/services/SettingsKeys.h"
#include "tests/game/menus/MenuTestSupport.h"

using namespace tw;
using twtest::kFrame;

namespace {

UserDefault* store() { return &Context::getCurrent().getUserDefault(); }
bool stored(const char* key) { return store()->getBoolForKey(key, false); }
// The visible area in canvas units. onCanvas() asks for an overlap with it, so a tile that is only
// partly inside counts as showing.
const Rect kCanvas(0, 0, 960, 640);

class GamePlayTest : public twtest::GameTest {
protected:
    // The screen over an opener, as the menu and the scenes add it.
    void open() {
        Scene* scene = Scene::create();
        auto* opener = Layer::create();
        scene->addChild(opener);
        screen = static_cast<GamePlay*>(GamePlay::scene(1, 2));
        opener->addChild(screen, 31);
        run(scene);
        advance(1.0);  // "showScreen" has brought the first page in
    }
    // What the image cache leaves behind once the pictures are downloaded.
    void downloaded() {
        // One picture for each of the eleven tiles. The bytes are PNG under a .jpg name, so
        // showing them depends on the content and not on the ending. copy_file throws if the
        // target exists, so call this once per test.
        for (int i = 0; i < 11; ++i) {
            std::string file = dataDir() + "moregameName" + std::to_string(i) + ".jpg";
            std::filesystem::copy_file(repoAssets() + "/misc/moreApps/tileGreen.png", file);
            store()->setStringForKey(keys::moreAppImagePath(i), file);
        }
        store()->setBoolForKey(keys::kMoreAppsDone, true);
    }
    std::string tileImage(int i) const { return screen->tiles[i]->getTexture()->getPath(); }
    bool onCanvas(int i) const { return twtest::overlaps(twtest::worldBox(screen->tiles[i]), kCanvas); }
    void tapTile(int i) { tapNode("rootNode/exitAd_" + std::to_string(i)); }

    twtest::StubApp app;
    GamePlay* screen = nullptr;
};

TEST_F(GamePlayTest, CloseTellsTheOpenerAndHandsTouchesBackHalfASecondLater) {
    // Starts shut, so that the true seen at the end can only come from the screen.
    store()->setBoolForKey(keys::kTouchState, false);
    open();
    EXPECT_TRUE(stored(keys::kHideTestBanner));
    ASSERT_FALSE(events("host").empty());
    EXPECT_EQ(events("host")[0]["method"], "hideAd");
    EXPECT_EQ(count("timeline", "anim", "showScreen"), 1);
    clearTrace();

    double t0 = now();
    tapNode("rootNode/crossbtn");
    EXPECT_TRUE(stored(keys::kMoreAppClick));
    EXPECT_FALSE(stored(keys::kHideTestBanner));
    EXPECT_EQ(count("timeline", "anim", "Empty"), 1);
    auto host = events("host");
    ASSERT_EQ(host.size(), 2u);
    EXPECT_EQ(host[0]["method"], "loadAd");
    EXPECT_EQ(host[1]["method"], "showAd");
    // The wait is reckoned from before the tap: with t0 at 2.0 the flag is still false two frames
    // before 2.5 and true one frame after it.
    advance(t0 + 0.5 - 2 * kFrame - now());
    EXPECT_FALSE(stored(keys::kTouchState));
    advance(t0 + 0.5 + kFrame - now());
    EXPECT_TRUE(stored(keys::kTouchState));

    // Closed for good: nothing of it is left to touch.
    advance(1.0);
    for (const char* c : {"crossbtn", "nextbtn", "backbtn", "exitAd_0", "exitAd_10"})
        EXPECT_FALSE(node(std::string("rootNode/") + c)->isVisible()) << c;
    clearTrace();
    // Closing reports loadAd and showAd to the host, so an empty host trace means that this tap
    // did not close the screen a second time.
    tap(Vec2(885, 568));
    EXPECT_TRUE(events("host").empty());
}

TEST_F(GamePlayTest, ArrowsTurnThePages) {
    open();
    // Tiles 0 to 7 make up the first page and 8 to 10 the second; exactly one of the two groups
    // may be on the canvas.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(onCanvas(i), i < 8) << i;
    // The first page has nothing before it, so its back arrow is parked outside the canvas; the
    // next arrow is treated the same way on the last page.
    EXPECT_FALSE(twtest::overlaps(twtest::worldBox(screen->backButton), kCanvas));

    tapNode("rootNode/nextbtn");
    EXPECT_EQ(count("timeline", "anim", "nextScreen"), 1);
    // Lets the page animation finish before positions are measured; halfway through, tiles of both
    // pages could overlap the canvas.
    advance(1.5);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(onCanvas(i), i >= 8) << i;
    EXPECT_FALSE(twtest::overlaps(twtest::worldBox(screen->nextButton), kCanvas));

    tapNode("rootNode/backbtn");
    advance(1.5);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(onCanvas(i), i < 8) << i;
    // Once for the opening and once for the way back: the trace was not cleared in between, and
    // both use the same timeline.
    EXPECT_EQ(count("timeline", "anim", "showScreen"), 2);
}

TEST_F(GamePlayTest, TilesShowTheDownloadedPicturesAndOpenTheStoredLinks) {
    downloaded();
    store()->setStringForKey(keys::moreAppLink(0), "https://play.example.test/game0");
    store()->setStringForKey(keys::moreAppLink(10), "https://play.example.test/game10");
    // The width of the screen's own tile is the yardstick: a tile that shows a downloaded picture
    // must be just as wide.
    const Size box = Sprite::create("misc/moreApps/tileBlue.png")->getContentSize();
    open();
    EXPECT_TRUE(screen->imagesReady);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(tileImage(i), dataDir() + "moregameName" + std::to_string(i) + ".jpg");
        EXPECT_EQ(screen->tiles[i]->getContentSize().width, box.width);
    }
    clearTrace();

    tapTile(0);
    tapTile(3);  // no link stored: the first eight open even an empty one
    tapNode("rootNode/nextbtn");
    advance(1.5);
    tapTile(9);  // no link stored: the last three open nothing
    tapTile(10);
    auto urls = events("url");
    // Four taps give three events. Tile 0 opens its link, tile 3 an empty one, tile 9 nothing and
    // tile 10 its link, in that order.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0]["url"], "https://play.example.test/game0");
    EXPECT_EQ(urls[1]["url"], "");
    EXPECT_EQ(urls[2]["url"], "https://play.example.test/game10");
}

TEST_F(GamePlayTest, BeforeThePicturesArriveTheTilesAreTheScreensOwnAndInert) {
    // With a link stored, the lack of pictures is the only thing that keeps tile 0 from opening
    // it.
    store()->setStringForKey(keys::moreAppLink(0), "https://play.example.test/game0");
    open();
    EXPECT_FALSE(screen->imagesReady);
    EXPECT_NE(tileImage(0).find("misc/moreApps/tile"), std::string::npos);
    clearTrace();
    tapTile(0);
    tapTile(5);
    EXPECT_TRUE(events("url").empty());

    // The next opening, after the pictures came, is a new screen that has them.
    screen->removeFromParent();
    downloaded();
    open();
    EXPECT_EQ(tileImage(0), dataDir() + "moregameName0.jpg");
}

TEST_F(GamePlayTest, EveryOpeningSharesOnePicturePerFileUntilTheFileIsReplaced) {
    downloaded();
    open();
    Texture* first = screen->tiles[0]->getTexture();
    open();  // built again, as each opening does
    // Compares addresses, not contents: the second screen must get the very same texture object,
    // so reopening does not load the file again.
    EXPECT_EQ(screen->tiles[0]->getTexture(), first);

    // A later download writes a new picture to the same file.
    std::filesystem::copy_file(repoAssets() + "/misc/moreApps/tilePink.png", dataDir() + "moregameName0.jpg",
                               std::filesystem::copy_options::overwrite_existing);
    open();
    // The path has not changed, so a lookup by path alone would still return the old texture; the
    // change in the file itself has to be noticed.
    EXPECT_NE(screen->tiles[0]->getTexture(), first);
    EXPECT_EQ(tileImage(0), dataDir() + "moregameName0.jpg");
}

TEST_F(GamePlayTest, AFileThatIsNotAPictureLeavesTheScreensOwn) {
    downloaded();
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dataDir() + name, std::ios::binary) << bytes;
        return dataDir() + name;
    };
    // A PNG header claiming a picture of 100,000 x 100,000.
    using namespace std::string_literals;
    // The s suffix keeps the full length of the literal. Built from a plain character pointer, the
    // string would stop at the first zero byte, before IHDR.
    std::string huge = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0"s;
    huge.resize(64 * 1024, '\0');
    // These replace five of the paths that downloaded() stored. The flag for finished downloads
    // stays true, so each tile has to fall back by itself when its file holds text, is empty, is
    // absent, has no path or claims an absurd size.
    store()->setStringForKey(keys::moreAppImagePath(0), write("text.jpg", "<html>not found</html>"));
    store()->setStringForKey(keys::moreAppImagePath(1), write("empty.jpg", ""));
    store()->setStringForKey(keys::moreAppImagePath(2), dataDir() + "never-arrived.jpg");
    store()->setStringForKey(keys::moreAppImagePath(3), "");
    store()->setStringForKey(keys::moreAppImagePath(4), write("huge.jpg", huge));
    open();
    for (int i = 0; i < 5; ++i) EXPECT_NE(tileImage(i).find("misc/moreApps/tile"), std::string::npos) << i;
    // One bad file must not cost the others their pictures: the first tile with a good file still
    // shows it.
    EXPECT_EQ(tileImage(5), dataDir() + "moregameName5.jpg");
}

} // namespace
