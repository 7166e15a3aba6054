#include "game/activities/dressup/GamePlaySceneDressUp.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/scene/ColorRect.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/dressup/PhotoAlbum.h"
#include "game/app/SceneFactory.h"
#include "game/services/NodeOps.h"
#include "game/services/ParentalGate.h"
#include "game/services/Platform.h"
#include "game/services/SettingsKeys.h"

using namespace tw;
using namespace dressup;

namespace {

// Thumbnail places on a page, in the panel's coordinates (the same on every page).
constexpr Vec2 kThumbSlot[kItemsPerPage] = {{47, 280}, {47, 185}, {47, 90}};
constexpr int kThumbZ = 3;
constexpr uint8_t kArrowShut = 110;   // opacity of the arrow that does nothing now

// Puppy i's rig and face bone in its scene file, and the slot names in category order.
constexpr const char* kBone[2] = {"centreBone2", "centreBone"};
constexpr const char* kFaceBone[2] = {"faceBone2", "faceBone"};
constexpr const char* kSlotName[kSlotKinds] = {"dress", "cap", "belt", "ribbon"};

constexpr const char* kArrowSound = MusicKeys::kSelectionSound;
constexpr const char* kCategorySound = "sounds/tool/selection.mp3";
constexpr const char* kCameraSound = "sounds/camera.mp3";

// g is in the engine's coordinates; the buttons of the two panels are tested in their
// panel's own space.
bool hitsIn(const Node* panel, const Node* node, Vec2 g) {
    return panel && nodeops::takesTouch(node, panel->convertToNodeSpace(g));
}

} // namespace

Scene* GamePlaySceneDressUp::createScene(const rooms::Room& row) { return makeScene<GamePlaySceneDressUp>(row); }

GamePlaySceneDressUp::GamePlaySceneDressUp(const rooms::Room& entry) : ActivityScene(entry) {}

GamePlaySceneDressUp::~GamePlaySceneDressUp() = default;

bool GamePlaySceneDressUp::initRoom(PhysicsWorld*) {
    if (!initPlain()) return false;
    Context::getCurrent().getUserDefault().setIntegerForKey(keys::kHandOnScene, 2);
    return true;
}

// --- creation: the scene file is loaded ---

// The thumbnails are the room's own sprites; the wardrobe's rows take them from the panel.
void GamePlaySceneDressUp::addOwnNodes() {
    categoryCount = kCategories;
    firstCategory = 0;
    pageCount = kPages;
    itemsPerPage = kItemsPerPage;
    itemGrid = findChild(sceneNode, "grid");
    for (int c = 0; c < kCategories; ++c) categoryPath[c] = dressup::categoryPath(c);

    // Named by the item's index within its category, so a script can take "grid/thumb4".
    for (int c = 0; c < kCategories; ++c)
        for (int r = 0; r < kPages; ++r)
            for (int k = 0; k < kItemsPerPage; ++k) {
                const int item = r * kItemsPerPage + k;
                auto* thumb = Sprite::create(thumbnailImage(c, item));
                thumb->setName("thumb" + std::to_string(item));
                thumb->setPosition(kThumbSlot[k]);
                thumb->setTag(item);
                itemGrid->addChild(thumb, kThumbZ);
                itemSprite[c][r][k] = thumb;
                machine.addNode(thumbnailKey(c, item), thumb);
            }
    machine.setHook(kPanelOut, [this] { gridFunOut(); });
}

// The table has posed the puppies and hidden what waits; the rest is the room's own.
void GamePlaySceneDressUp::setUpActivity() {
    dogsNode = findChild(sceneNode, "dogs");
    dogsTimeline = machine.timeline("dogs");
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        dressDogs[i] = findChild(dogsNode, "dog" + n);
        dressDogTimelines[i] = machine.timeline("dogs/dog" + n);
    }

    for (int c = 0; c < kCategories; ++c) {
        handHints[c] = findChild(sceneNode, "handP" + std::to_string(c));
        shakeNode(handHints[c], 2, -5, 0.2f);
    }

    selectedItem = findChild<Sprite>(sceneNode, "selecItem");
    mainGrid = findChild(sceneNode, "mainGrid");
    for (int i = 0; i < 2; ++i) dogArrow[i] = findChild(sceneNode, "select" + std::to_string(i + 1));
    arrowOpen[0] = arrowOpen[1] = false;
    for (int c = 0; c < kCategories; ++c) {
        categoryBtn[c] = findChild(mainGrid, "btn" + std::to_string(c + 1));
        categoryOpen[c] = false;
    }
    dropRect = findChild(sceneNode, "rect");
    pageUp = findChild(itemGrid, "up");
    pageDown = findChild(itemGrid, "down");

    for (int i = 0; i < 2; ++i) {
        Node* bone = findChild(dressDogs[i], kBone[i]);
        Node* face = findChild(bone, kFaceBone[i]);
        for (int kind = 0; kind < kSlotKinds; ++kind)
            wornSlot[i * kSlotKinds + kind] = findChild<Sprite>(kind == 1 ? face : bone, kSlotName[kind]);
    }
    shadeArrows();
}

bool GamePlaySceneDressUp::itemDragged() const { return !machine.gripFree() && machine.lastPicked(steps::Set::Sub) >= 0; }
int GamePlaySceneDressUp::pickedCategory() const { return std::max(0, machine.lastPicked(steps::Set::Sub)) / kItems; }
int GamePlaySceneDressUp::pickedItem() const { return std::max(0, machine.lastPicked(steps::Set::Sub)) % kItems; }

// --- entering ---

void GamePlaySceneDressUp::onIntroStart() {
    for (int c = 0; c < kSlotKinds; ++c) categoryOpen[c] = true;
    arrowOpen[0] = true;
    shadeArrows();
}

// --- the panel ---

void GamePlaySceneDressUp::gridFun() {
    for (int c = 0; c < kCategories; ++c)
        for (int r = 0; r < kPages; ++r)
            for (int k = 0; k < kItemsPerPage; ++k) itemSprite[c][r][k]->setVisible(false);
    for (int k = 0; k < kItemsPerPage; ++k) itemSprite[currentCategory][currentPage][k]->setVisible(true);
}

void GamePlaySceneDressUp::gridFunOut() {
    for (int c = 0; c < kCategories; ++c)
        for (int r = 0; r < kPages; ++r)
            for (int k = 0; k < kItemsPerPage; ++k) itemSprite[c][r][k]->setVisible(false);
    itemGrid->setVisible(false);
}

// --- touches ---

bool GamePlaySceneDressUp::activityTouchBegan(Vec2 p, Touch* touch) {
    const Vec2 g = touch->getLocation();
    // While another finger carries an item nothing may change what it will be put on:
    // no puppy switch, no photo, no other category, and the puppies keep still.
    touchAnswered = true;
    if (!machine.gripFree()) return true;

    touchAnswered = false;
    for (int i = 0; i < 2; ++i) {
        if (!arrowOpen[i] || !takesTouch(dogArrow[i], p)) continue;
        playEffect(kArrowSound, false);
        switchPuppy(i);
        touchAnswered = true;
    }

    if (takesTouch(cameraBtn, p)) {
        if (!cameraCooling) takePhoto();
        touchAnswered = true;
    }
    if (takesTouch(photoOutBtn, p)) {
        offerPhoto();
        touchAnswered = true;
    }

    for (int c = firstCategory; c < firstCategory + kCategories; ++c) {
        if (!categoryOpen[c] || !hitsIn(mainGrid, categoryBtn[c], g)) continue;
        touchAnswered = true;
        playEffect(kCategorySound, false);
        currentCategory = c - firstCategory;
        itemGrid->setVisible(true);
        gridFun();
        return false;  // the finger must come up before it can take a thumbnail
    }

    // The page buttons are the panel's: they answer only while it shows.
    if (hitsIn(itemGrid, pageUp, g)) {
        touchAnswered = true;
        currentPage = (currentPage + 1) % pageCount;
        gridFun();
        return false;
    }
    if (hitsIn(itemGrid, pageDown, g)) {
        touchAnswered = true;
        currentPage = (currentPage + pageCount - 1) % pageCount;
        gridFun();
        return false;
    }

    touchAnswered = machine.touchBegan(p, touch) || touchAnswered;  // a thumbnail of the open page
    return true;
}

// The wardrobe's rows are the machine's; the categories that open the panel are the room's.
std::optional<CoachWay> GamePlaySceneDressUp::wayOn() {
    if (auto way = ActivityScene::wayOn()) return way;
    static const char* const kButtonPath[kCategories] = {"mainGrid/btn1", "mainGrid/btn2", "mainGrid/btn3",
                                                         "mainGrid/btn4", "mainGrid/btn5", "mainGrid/btn6",
                                                         "mainGrid/btn7", "mainGrid/btn8"};
    for (int c = 0; c < kCategories; ++c)
        if (categoryOpen[c] && nodeops::onScreen(categoryBtn[c]))
            return CoachWay{.step = kButtonPath[c], .from = categoryBtn[c], .prompt = kPickClothesPrompt};
    return std::nullopt;
}

// --- the two puppies ---

void GamePlaySceneDressUp::switchPuppy(int arrow) {
    const int incoming = arrow == 0 ? 1 : 0;  // arrow 1 brings puppy 2, arrow 2 puppy 1
    arrowOpen[arrow] = false;
    arrowOpen[1 - arrow] = true;
    dogsTimeline->play(incoming == 1 ? "dog2" : "dog1", false);
    gridFunOut();
    offerCategoriesOf(incoming);
    shadeArrows();
    // A quick child may switch back before the three seconds are over: only the latest
    // switch re-opens anything, so the categories on offer always belong to the puppy shown.
    stopActionByTag(kReopenTag);
    nodeops::after(
        this, kReopenDelay,
        [this, incoming] {
            if (incoming == 1) arrowOpen[1] = true;
            openCategoriesOf(incoming);
            shadeArrows();
        },
        kReopenTag);
}

void GamePlaySceneDressUp::offerCategoriesOf(int puppy) {
    for (int c = 0; c < kCategories; ++c) {
        const bool mine = c / kSlotKinds == puppy;
        categoryBtn[c]->setVisible(mine);
        categoryOpen[c] = mine;
    }
}

void GamePlaySceneDressUp::openCategoriesOf(int puppy) {
    for (int kind = 0; kind < kSlotKinds; ++kind) categoryOpen[puppy * kSlotKinds + kind] = true;
}

void GamePlaySceneDressUp::shadeArrows() {
    for (int i = 0; i < 2; ++i) dogArrow[i]->setOpacity(arrowOpen[i] ? 255 : kArrowShut);
}

// --- the photo ---

void GamePlaySceneDressUp::setControlsVisible(bool visible) {
    homeBtn->setVisible(visible);
    cameraBtn->setVisible(visible);
    if (photoOutBtn) photoOutBtn->setVisible(visible && !lastPhoto.empty());
    mainGrid->setVisible(visible);
    for (Node* arrow : dogArrow) arrow->setVisible(visible);
    if (visible)
        showSoundBtn();
    else
        hideSoundBtn();
}

void GamePlaySceneDressUp::takePhoto() {
    cameraCooling = true;
    nodeops::after(this, kCameraCoolDown, [this] { cameraCooling = false; });
    disableSceneTouch();
    playEffect(kCameraSound, false);
    clearPhotoLook();
    setControlsVisible(false);
    itemGrid->setVisible(false);
    // The sparkle of the camera touch is not part of the picture.
    tinySpark->stopSystem();
    Context::getCurrent().getTextureCache().removeAllTextures();
    // The capture holds the layer, which outlives it even if the engine lets go of it
    // meanwhile; a capture dropped unanswered (the engine ending first) lets go of it too.
    utils::captureScreen(
        [self = tw::RefPtr<GamePlaySceneDressUp>(this)](bool succeeded, const std::string& path) {
            self->onScreenShot(succeeded, path);
        },
        kPhotoFile);
    // Asked after the capture, so it runs once the photo has been read from the frame; it
    // holds the layer as the capture does.
    Context::getCurrent().getDirector().runAfterNextDraw([self = tw::RefPtr<GamePlaySceneDressUp>(this)] {
        if (self->isRunning()) self->flash();
    });
}

void GamePlaySceneDressUp::flash() {
    auto* white = ColorRect::create(Color3B{255, 255, 255}, Size(960, 640));
    white->setName("photoFlash");
    white->setPosition(480, 320);
    white->setOpacity(kFlashOpacity);
    addChild(white, kFlashZ);
    photoFlash = white;
    Context::getCurrent().getTrace().emit("photo", {{"show", "flash"}});
    white->runAction(Sequence::create({EaseAction::create(FadeTo::create(kFlashTime, 0), easing::quadOut),
                                       CallFunc::create([this, white] {
                                           if (photoFlash == white) photoFlash = nullptr;
                                           white->removeFromParent();
                                       })}));
}

// The photo just written, on a card that pops up in the middle and then flies into the
// camera; a photo that could not be written leaves the card blank (nothing was kept), and
// the card comes all the same, so a session plays alike with pixels or without. It takes
// no touch: the room goes on beneath it.
void GamePlaySceneDressUp::preview(const std::string* photo) {
    auto* card = Sprite::create("misc/dressUp/photoCard.png");
    card->setName("photoPreview");
    card->setPosition(480, 340);
    if (photo) {
        auto* picture = Sprite::create(*photo);
        picture->setName("photo");
        picture->setScale(kPreviewPhotoScale);
        picture->setPosition(kPreviewPhotoAt);
        card->addChild(picture);
    }
    card->setScale(0.6f);
    addChild(card, kPreviewZ);
    photoPreview = card;
    Context::getCurrent().getTrace().emit("photo", {{"show", "preview"}});
    const float hold = kPreviewTime - kPreviewPop - kPreviewAway;
    card->runAction(Sequence::create({
        EaseAction::create(ScaleTo::create(kPreviewPop, 1), easing::backOut),
        DelayTime::create(hold),
        Spawn::create({EaseAction::create(MoveTo::create(kPreviewAway, cameraBtn->getPosition()), easing::quadIn),
                       EaseAction::create(ScaleTo::create(kPreviewAway, 0.06f), easing::quadIn)}),
        CallFunc::create([this, card] {
            if (photoPreview == card) photoPreview = nullptr;
            Context::getCurrent().getTrace().emit("photo", {{"show", "gone"}});
            card->removeFromParent();
        }),
    }));
}

void GamePlaySceneDressUp::clearPhotoLook() {
    for (Node** n : {&photoFlash, &photoPreview}) {
        if (!*n) continue;
        (*n)->removeFromParent();
        *n = nullptr;
    }
}

void GamePlaySceneDressUp::onScreenShot(bool succeeded, const std::string& path) {
    enableSceneTouch();
    setControlsVisible(true);
    if (isRunning()) preview(succeeded ? &path : nullptr);
    if (!succeeded) return;
    // The album copy is a courtesy, written off the frame: a failure there is logged
    // inside and changes nothing here.
    photos::keepCopyInBackground(path, [self = tw::RefPtr<GamePlaySceneDressUp>(this), path](const std::string& copy) {
        self->photoKept(path, copy);
    });
}

// A page's photos cannot be found in a pictures folder: the grown-ups get a button.
void GamePlaySceneDressUp::photoKept(const std::string& photo, const std::string& copy) {
    if (!platform::inPage()) return;
    lastPhoto = copy.empty() ? photo : copy;
    if (!photoOutBtn) {
        photoOutBtn = Sprite::create("photoOut.png");
        photoOutBtn->setName("photoOutBtn");
        photoOutBtn->setPosition(kPhotoOutPos);
        addChild(photoOutBtn, 1);
    }
    // Only while the other controls show: not in the middle of the next photo.
    photoOutBtn->setVisible(cameraBtn->isVisible());
}

// The photo leaves the game like a link does: behind the parental gate when it is on.
void GamePlaySceneDressUp::offerPhoto() {
    playEffect(kArrowSound, false);
    const platform::PhotoOffer& offer = platform::photoOffer();
    auto handOut = [offer, photo = lastPhoto] {
        if (offer) offer(photo);
    };
    if (!Context::getCurrent().getUrlOpener().hasGate()) {
        handOut();
        return;
    }
    std::string name = lastPhoto.substr(lastPhoto.find_last_of('/') + 1);
    if (!ParentalGate::show("photo", name, handOut)) tw::log("parental gate: photo not offered, a gate is already up");
}
