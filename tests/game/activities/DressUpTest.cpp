// The dressing room: taking a thumbnail from the panel, its pages, putting an item on the
// right puppy, letting go away from the puppy, the puppy switch and the photo.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Context.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/UserDirs.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/session/ScriptSession.h"
#include "engine/storage/Texture.h"
#include "engine/ui/Menu.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/dressup/PhotoAlbum.h"
#include "game/app/SceneFactory.h"
#include "tests/support/Files.h"
#include <sys/stat.h>
#include "game/services/SettingsKeys.h"
#include "tests/support/GameTest.h"

namespace fs = std::filesystem;
using namespace tw;
using twtest::kFrame;

namespace {

constexpr const char* kPick = "sounds/tool/selection1.mp3";
constexpr const char* kApply = "sounds/tool/apply.mp3";
const Vec2 kItemHome(50, 330);

Vec2 centre(Node* n) { return ScriptSession::nodeCentre(n); }

class DressUp : public twtest::GameTest {
protected:
    // In the room, the big banner closed, the intro over: categories 0-3 and arrow 1 open.
    void SetUp() override {
        GameTest::SetUp();
        run(scenes::dressUp());
        layer = dynamic_cast<GamePlaySceneDressUp*>(Context::getCurrent().getDirector().getRunningScene()->getChildren().front());
        ASSERT_NE(layer, nullptr);
        closeBanner();
        advance(5.0 - now());
        ASSERT_FALSE(layer->promoOpen);
        ASSERT_TRUE(layer->isSceneTouchEnable());
    }

    Sprite* thumb(int category, int item) const {
        return layer->itemSprite[category][item / dressup::kItemsPerPage][item % dressup::kItemsPerPage];
    }
    std::vector<int> visibleThumbs() const {
        std::vector<int> out;
        for (int c = 0; c < dressup::kCategories; ++c)
            for (int i = 0; i < dressup::kItems; ++i)
                if (thumb(c, i)->isVisible()) out.push_back(c * 10 + i);
        return out;
    }
    void openCategory(int c) { tap(centre(layer->categoryBtn[c])); }
    void gotoPage(int page) {
        while (layer->currentPage != page) tap(centre(layer->pageUp));
    }
    // Takes item `item` of the open category and drags it onto the puppy.
    void dragOn(int item) {
        down(centre(thumb(layer->currentCategory, item)));
        ASSERT_TRUE(layer->itemDragged());
        move(Vec2(250, 300));
        move(centre(layer->dropRect));
        up(centre(layer->dropRect));
    }
    bool shows(Sprite* slot, const std::string& image) const {
        return slot->isVisible() && slot->getTexture() &&
               slot->getTexture()->getPath().find(image) != std::string::npos;
    }

    GamePlaySceneDressUp* layer = nullptr;
};

TEST_F(DressUp, ACategoryTouchIsRefusedAndOnlyASecondTouchTakesAThumbnail) {
    // The thumbnail's spot while the panel is closed takes nothing.
    tap(Vec2(57, 400));
    EXPECT_FALSE(layer->itemDragged());

    Vec2 cap = centre(layer->categoryBtn[1]);
    down(cap);
    EXPECT_TRUE(layer->itemGrid->isVisible());
    EXPECT_EQ(layer->currentCategory, 1);
    EXPECT_EQ(visibleThumbs(), (std::vector<int>{10, 11, 12})) << "the caps' first page";
    // Refused: sliding on from the button drags nothing.
    move(centre(thumb(1, 0)));
    EXPECT_FALSE(layer->itemDragged());
    up(centre(thumb(1, 0)));
    EXPECT_TRUE(layer->itemGrid->isVisible());

    clearTrace();
    Vec2 p = centre(thumb(1, 2));
    down(p);
    EXPECT_TRUE(layer->itemDragged());
    EXPECT_TRUE(layer->itemDragged());
    EXPECT_EQ(layer->pickedCategory(), 1);
    EXPECT_EQ(layer->pickedItem(), 2);
    EXPECT_TRUE(layer->selectedItem->isVisible());
    EXPECT_EQ(layer->selectedItem->getPosition(), p);
    EXPECT_NE(layer->selectedItem->getTexture()->getPath().find("DressUp/item_1/small/3.png"), std::string::npos);
    EXPECT_TRUE(layer->handHints[1]->isVisible());
    EXPECT_FALSE(layer->itemGrid->isVisible()) << "the panel closes as the item is taken";
    EXPECT_EQ(visibleThumbs(), std::vector<int>{});
    EXPECT_TRUE(played(kPick));
}

TEST_F(DressUp, PagesWrapBothWaysAndSurviveACategoryChange) {
    struct Case {
        const char* button;
        int before, after;
    };
    for (auto [button, before, after] : {Case{"up", 0, 1}, Case{"up", 1, 0}, Case{"down", 0, 1}, Case{"down", 1, 0}}) {
        SCOPED_TRACE(std::string(button) + " from page " + std::to_string(before));
        openCategory(0);
        ASSERT_EQ(layer->currentPage, before);
        tap(centre(std::string(button) == "up" ? layer->pageUp : layer->pageDown));
        EXPECT_EQ(layer->currentPage, after);
        EXPECT_EQ(visibleThumbs(), after ? (std::vector<int>{3, 4, 5}) : (std::vector<int>{0, 1, 2}));
    }

    // Another category opens on the page the last one showed.
    openCategory(0);
    tap(centre(layer->pageDown));
    ASSERT_EQ(layer->currentPage, 1);
    openCategory(3);
    EXPECT_EQ(visibleThumbs(), (std::vector<int>{33, 34, 35}));
    // A script's "grid/thumb4" is the ribbons' item 5 on show, not another category's.
    EXPECT_EQ(node("grid/thumb4"), thumb(3, 4));

    // The page buttons are the panel's: while it is closed their spot turns no page.
    dragOn(0 + 3);
    advance(1.0);
    ASSERT_FALSE(layer->itemGrid->isVisible());
    down(Vec2(65, 512));  // where "up" is when the panel shows
    EXPECT_FALSE(layer->itemGrid->isVisible());
    EXPECT_EQ(layer->currentPage, 1);
    up(Vec2(65, 512));
    openCategory(2);
    EXPECT_EQ(visibleThumbs(), (std::vector<int>{23, 24, 25}));
}

TEST_F(DressUp, DroppingPutsTheItemOnItsSlotAndAnotherOneReplacesIt) {
    Sprite* dress = dynamic_cast<Sprite*>(node("dogs/dog1/centreBone2/dress"));
    Sprite* cap = dynamic_cast<Sprite*>(node("dogs/dog1/centreBone2/faceBone2/cap"));
    ASSERT_TRUE(dress && cap);
    EXPECT_FALSE(dress->isVisible());

    openCategory(0);
    gotoPage(1);
    clearTrace();
    const double dropAt = now();
    dragOn(4);
    EXPECT_FALSE(layer->itemDragged());
    EXPECT_FALSE(layer->handHints[0]->isVisible());
    // The item flies to the dress's wear point in 0.4 s, then it is worn.
    advance(0.4 - 3 * kFrame);
    EXPECT_FALSE(dress->isVisible());
    advance(2 * kFrame);
    EXPECT_TRUE(shows(dress, "DressUp/item_0/5.png"));
    EXPECT_FALSE(layer->selectedItem->isVisible());
    EXPECT_EQ(layer->selectedItem->getPosition(), kItemHome);
    EXPECT_FALSE(cap->isVisible()) << "only the dress slot";
    advance(0.6);
    auto fx = events("effect");
    ASSERT_GE(fx.size(), 3u);
    std::vector<std::string> last{fx[fx.size() - 3]["file"], fx[fx.size() - 2]["file"]};
    EXPECT_EQ(last, (std::vector<std::string>{kApply, "sounds/completion.mp3"}));
    // The drop happens on the drag's third frame.
    EXPECT_NEAR(fx[fx.size() - 2]["t"].get<double>() - dropAt, 3 * kFrame + 0.4 + 0.5, kFrame + 1e-6);
    EXPECT_EQ(fx.back()["file"].get<std::string>().rfind("sounds/expressions/", 0), 0u);
    EXPECT_TRUE(layer->bigBurst->isActive());

    // A second dress replaces the first.
    openCategory(0);
    dragOn(3);
    advance(1.0);
    EXPECT_TRUE(shows(dress, "DressUp/item_0/4.png"));

    // Puppy 2's cap goes on puppy 2, under its own face bone.
    tap(centre(layer->dogArrow[0]));
    openCategory(5);
    dragOn(4);
    advance(1.0);
    EXPECT_TRUE(shows(dynamic_cast<Sprite*>(node("dogs/dog2/centreBone/faceBone/cap")), "DressUp/item_5/5.png"));
    EXPECT_FALSE(cap->isVisible());
}

TEST_F(DressUp, LettingGoAwayFromThePuppySendsTheItemBackAndBlocksTouches) {
    openCategory(2);
    down(centre(thumb(2, 0)));
    move(Vec2(200, 560));
    clearTrace();
    up(Vec2(200, 560));
    EXPECT_FALSE(layer->itemDragged());
    EXPECT_FALSE(layer->itemDragged());
    EXPECT_FALSE(layer->handHints[2]->isVisible());
    EXPECT_FALSE(layer->isSceneTouchEnable());
    EXPECT_EQ(events("stop-effects").size(), 1u);
    // Refused meanwhile: the category does not open.
    tap(centre(layer->categoryBtn[0]));
    EXPECT_FALSE(layer->itemGrid->isVisible());
    advance(0.25 - 2 * kFrame);
    EXPECT_TRUE(layer->selectedItem->isVisible());
    advance(2 * kFrame);
    EXPECT_EQ(layer->selectedItem->getPosition(), kItemHome);
    EXPECT_FALSE(layer->selectedItem->isVisible());
    EXPECT_TRUE(layer->isSceneTouchEnable());
    EXPECT_FALSE(node("dogs/dog1/centreBone2/belt")->isVisible());
}

TEST_F(DressUp, TheSwitchClosesThePanelAndOffersTheOtherPuppysCategories) {
    auto offered = [&] {
        std::vector<int> out;
        for (int c = 0; c < dressup::kCategories; ++c)
            if (layer->categoryOpen[c] && layer->categoryBtn[c]->isVisible()) out.push_back(c);
        return out;
    };
    openCategory(0);
    clearTrace();
    tap(centre(layer->dogArrow[0]));
    EXPECT_FALSE(layer->itemGrid->isVisible());
    EXPECT_EQ(visibleThumbs(), std::vector<int>{});
    EXPECT_EQ(offered(), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_FALSE(layer->arrowOpen[0]);
    EXPECT_TRUE(layer->arrowOpen[1]);
    EXPECT_EQ(count("timeline", "anim", "dog2"), 1);
    EXPECT_TRUE(played("sounds/selection.mp3"));
    // The thumbnail's spot takes nothing until a category is opened again.
    tap(Vec2(57, 400));
    EXPECT_FALSE(layer->itemDragged());

    // Back and forth quickly: once the dust settles, only the puppy shown has categories.
    tap(centre(layer->dogArrow[1]));
    advance(0.5);
    tap(centre(layer->dogArrow[0]));
    advance(3.5);
    EXPECT_EQ(offered(), (std::vector<int>{4, 5, 6, 7}));
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(layer->categoryOpen[c]) << c;
    openCategory(4);
    EXPECT_EQ(layer->currentCategory, 4);
}

TEST_F(DressUp, WithoutARendererThePhotoFailsQuietlyAndTheControlsComeBack) {
    twtest::TempDir albumDir("tw-album-");
    const std::string album = albumDir.path();
    photos::setPicturesFolder(album);
    openCategory(0);
    clearTrace();
    down(centre(layer->cameraBtn));
    EXPECT_TRUE(played("sounds/camera.mp3"));
    up(centre(layer->cameraBtn));
    EXPECT_TRUE(layer->homeBtn->isVisible());
    EXPECT_TRUE(layer->mainGrid->isVisible());
    EXPECT_TRUE(layer->soundMenu->isVisible());
    EXPECT_FALSE(layer->itemGrid->isVisible()) << "the panel stays closed after a photo";
    EXPECT_TRUE(layer->isSceneTouchEnable());
    EXPECT_FALSE(fs::exists(dataDir() + dressup::kPhotoFile));
    EXPECT_FALSE(fs::exists(fs::path(album) / photos::kAlbumName));
    ASSERT_NE(layer->photoPreview, nullptr) << "the camera answers as always: a card";
    EXPECT_EQ(layer->photoPreview->getChildByName("photo"), nullptr) << "blank: nothing was kept";
    photos::setPicturesFolder("");
}

// The same room drawn on the offscreen renderer, so that the camera writes a real picture.
class DressUpPhoto : public DressUp {
protected:
    void SetUp() override {
        Backend::Config cfg;
        cfg.window = false;
        ASSERT_TRUE(backend.init(tw::Context::getCurrent(), cfg)) << SDL_GetError();
        DressUp::SetUp();
        Context::getCurrent().getDirector().setRenderer(backend.renderer());
        albumDir = std::make_unique<twtest::TempDir>("tw-album-");
        album = albumDir->path();
        photos::setPicturesFolder(album);
    }
    void TearDown() override {
        photos::setPicturesFolder("");
        DressUp::TearDown();
        backend.shutdown();
    }
    static Uint32 pixel(SDL_Surface* s, int x, int y) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        Uint32 v = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch + x * 4);
        SDL_FreeSurface(rgb);
        return v;
    }
    SdlBackend backend;
    std::unique_ptr<twtest::TempDir> albumDir;
    std::string album;
};

TEST_F(DressUpPhoto, TheCameraSavesTheScreenWithoutTheControlsAndKeepsACopy) {
    const std::string photo = dataDir() + dressup::kPhotoFile;
    std::ofstream(photo) << "an earlier photo";
    // An earlier copy in the album: the new one takes the next number.
    fs::create_directories(fs::path(album) / photos::kAlbumName);
    std::ofstream(fs::path(album) / photos::kAlbumName / "Dress-up photo 7.png") << "x";

    openCategory(0);
    clearTrace();
    // The picture is read back right after the frame that hid the controls has been drawn;
    // it is encoded and written off the frame, and the controls come back with the answer,
    // in the next one.
    tap(centre(layer->cameraBtn));
    EXPECT_FALSE(layer->homeBtn->isVisible()) << "the picture is being written";
    EXPECT_FALSE(layer->isSceneTouchEnable());
    frames(1);
    std::vector<bool> gate;
    for (auto& e : events("setting"))
        if (e["key"] == keys::kTouchState) gate.push_back(e["value"].get<bool>());
    EXPECT_EQ(gate, (std::vector<bool>{false, true})) << "shut while the picture is written, then open";
    EXPECT_TRUE(layer->homeBtn->isVisible());
    EXPECT_TRUE(layer->cameraBtn->isVisible());
    EXPECT_TRUE(layer->dogArrow[0]->isVisible());
    EXPECT_FALSE(layer->itemGrid->isVisible());

    SDL_Surface* shot = IMG_Load(photo.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 640);
    // Home's orange disc is not in the picture, but it is on the screen again.
    frames(1);
    SDL_Surface* now = backend.sdlRenderer()->captureLastFrame();
    ASSERT_NE(now, nullptr);
    const int x = 40, y = 640 - 42;
    EXPECT_NE(pixel(shot, x, y), pixel(now, x, y));
    SDL_FreeSurface(now);
    SDL_FreeSurface(shot);

    const fs::path copy = fs::path(album) / photos::kAlbumName / "Dress-up photo 8.png";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(fs::file_size(copy), fs::file_size(photo));
}

} // namespace

// Where the copies go when nobody names a folder: the desktop's answer, read without a shell.
TEST(PicturesFolder, AsksXdgUserDirAndFallsBackToHomePictures) {
    twtest::TempDir binDir("tw-xdg-");
    const std::string bin = binDir.path();
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "", oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/kid", 1);
    setenv("PATH", bin.c_str(), 1);
    auto fake = [&](const std::string& answer) {
        std::ofstream(bin + "xdg-user-dir") << "#!/bin/sh\n[ \"$1\" = PICTURES ] && echo '" << answer << "'\n";
        fs::permissions(bin + "xdg-user-dir", fs::perms::owner_all);
    };
    struct Case {
        const char* answer;  // nullptr: no such program
        const char* folder;
    };
    for (auto [answer, folder] : {Case{"/home/kid/Bilder", "/home/kid/Bilder"}, Case{"/home/kid", "/home/kid/Pictures"},
                                  Case{"/home/kid/My Pictures;$(x)", "/home/kid/My Pictures;$(x)"},
                                  Case{nullptr, "/home/kid/Pictures"}}) {
        SCOPED_TRACE(answer ? answer : "(none)");
        fs::remove(bin + "xdg-user-dir");
        if (answer) fake(answer);
        EXPECT_EQ(userPicturesFolder(), folder);
    }
    setenv("PATH", oldPath.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

namespace {
TEST_F(DressUpPhoto, AnAlbumThatCannotBeWrittenIsLoggedAndChangesNothingForTheChild) {
    // The pictures folder is a file: no album folder can be made inside it.
    const std::string blocked = album + "not-a-folder";
    std::ofstream(blocked) << "x";
    photos::setPicturesFolder(blocked);
    clearTrace();
    tap(centre(layer->cameraBtn));
    frames(2);  // the photo's answer, then the album's
    EXPECT_TRUE(fs::exists(dataDir() + dressup::kPhotoFile));
    EXPECT_TRUE(layer->isSceneTouchEnable());
    EXPECT_TRUE(layer->homeBtn->isVisible());
    bool logged = false;
    for (auto& e : events("log")) logged |= e["text"].get<std::string>().rfind("photo: cannot make", 0) == 0;
    EXPECT_TRUE(logged);
}
} // namespace

namespace {
// The flash comes once the frame the photo is made of has been read, so it is never in it;
// the photo's answer a frame later brings the card with the photo on it, which holds in
// the middle and shrinks into the camera 1.5 s after it came. A photo taken while a card
// shows replaces it.
TEST_F(DressUpPhoto, TheFlashFollowsThePhotosFrameAndTheCardFliesIntoTheCamera) {
    const std::string photo = dataDir() + dressup::kPhotoFile;
    clearTrace();
    tap(centre(layer->cameraBtn));
    ASSERT_EQ(events("capture").size(), 1u);
    ASSERT_NE(layer->photoFlash, nullptr);
    EXPECT_GT(layer->photoFlash->getOpacity(), 200);
    EXPECT_EQ(layer->photoPreview, nullptr) << "the photo is still being written";
    EXPECT_EQ(events("photo").at(0)["t"], events("capture").at(0)["t"])
        << "the frame the photo was read from, once it was read";
    frames(1);
    Node* card = layer->photoPreview;
    ASSERT_NE(card, nullptr);
    const double shown = now();
    const float flight = card->getPosition().distance(layer->cameraBtn->getPosition());
    Node* picture = card->getChildByName("photo");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(static_cast<Sprite*>(picture)->getTexture()->getPath(), photo);
    EXPECT_TRUE(layer->isSceneTouchEnable()) << "the card takes no touch: the room goes on";

    advance(dressup::kFlashTime + kFrame);
    EXPECT_EQ(layer->photoFlash, nullptr) << "the flash is over";
    advance(shown + dressup::kPreviewTime - kFrame - now());
    ASSERT_EQ(layer->photoPreview, card);
    EXPECT_LT(card->getPosition().distance(layer->cameraBtn->getPosition()), 0.15f * flight) << "nearly in the camera";
    EXPECT_LT(card->getScale(), 0.2f);
    advance(2 * kFrame);
    EXPECT_EQ(layer->photoPreview, nullptr);
    std::vector<std::string> looks;
    for (auto& e : events("photo")) looks.push_back(e["show"]);
    EXPECT_EQ(looks, (std::vector<std::string>{"flash", "preview", "gone"}));

    // The next photo, while its card still shows, replaces the card.
    advance(dressup::kCameraCoolDown);
    tap(centre(layer->cameraBtn));
    frames(1);
    advance(1.0);
    ASSERT_NE(layer->photoPreview, nullptr);
    tap(centre(layer->cameraBtn));
    frames(1);
    int cards = 0;
    for (Node* n : layer->getChildren()) cards += n->getName() == "photoPreview";
    EXPECT_EQ(cards, 1);
}

// A child taps the camera every other frame: one photo a second, the first at once.
TEST_F(DressUpPhoto, TheCameraTakesAtMostOnePhotoASecond) {
    clearTrace();
    for (int i = 0; i < 45; ++i) {  // three seconds
        tap(centre(layer->cameraBtn));
        frames(1);
    }
    EXPECT_EQ(count("capture", "file", dressup::kPhotoFile), 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(album) / photos::kAlbumName), fs::directory_iterator{}), 3);
}

// Copies take the number after the highest, skip a name already taken (by another copy of
// the game, or by anything else), never overflow, and stop at a hundred a session.
TEST_F(DressUpPhoto, AlbumCopiesAreNumberedFromTheHighestAndNeverWrittenOver) {
    const fs::path dir = fs::path(album) / photos::kAlbumName;
    fs::create_directories(dir);
    const std::string photo = dataDir() + "photo.png";
    std::ofstream(photo) << "a photo";
    std::ofstream(dir / "Dress-up photo 999999999.png") << "old";
    EXPECT_EQ(photos::keepCopy(photo), (dir / "Dress-up photo 1000000000.png").string());
    EXPECT_EQ(photos::keepCopy(photo), (dir / "Dress-up photo 1000000001.png").string());
    EXPECT_EQ(twtest::readFile(dir / "Dress-up photo 999999999.png"), "old");
    // Whatever holds the highest name is left alone, a FIFO too.
    ASSERT_EQ(mkfifo((dir / "Dress-up photo 1000000005.png").c_str(), 0644), 0);
    EXPECT_EQ(photos::keepCopy(photo), (dir / "Dress-up photo 1000000006.png").string());
    EXPECT_TRUE(fs::is_fifo(dir / "Dress-up photo 1000000005.png"));

    std::ofstream(dir / "Dress-up photo 999999999999999999.png") << "the last number";
    EXPECT_EQ(photos::keepCopy(photo), "");
    fs::remove(dir / "Dress-up photo 999999999999999999.png");

    for (int i = 3; i < photos::kMaxCopiesPerSession; ++i) ASSERT_NE(photos::keepCopy(photo), "") << i;
    clearTrace();
    EXPECT_EQ(photos::keepCopy(photo), "");
    EXPECT_EQ(photos::keepCopy(photo), "");
    EXPECT_EQ(events("log").size(), 1u) << "said once";
}
} // namespace
