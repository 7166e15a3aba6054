/*
 * Builds and runs the settings screen from one table of rows. buildRow() makes the nodes of a row,
 * refresh() paints them from ParentSettings, and a touch finds its row and goes through pressRow()
 * to change(), which hands the value to the settings and repaints. The screen keeps no copy of a
 * setting, so a refused change simply shows the old value again. While the privacy notice is open,
 * or once the corner is being left, touches are taken but do not reach the rows.
 */
#include "game/parents/ParentsCorner.h"

#include <string>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Label.h"
#include "game/activities/dressup/PhotoAlbum.h"
#include "game/app/SceneFactory.h"
#include "game/menus/pvAppsPolicy.h"
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/SettingsKeys.h"

using namespace tw;
using Kind = ParentsCorner::Row::Kind;

namespace {

constexpr Color4B kText{74, 47, 39, 255};
constexpr Color4B kQuiet{122, 90, 78, 255};
constexpr const char* kImg = "misc/parents/";
// Centres of the two columns, 230 to either side of the middle of the screen at 480.
constexpr float kLeft = 250, kRight = 710;
// The four choices of the play-time limit, left to right.
constexpr const char* kLimitNames[] = {"Off", "10 min", "20 min", "30 min"};
constexpr int kVolumeStep = 10;

std::string image(const char* name) { return std::string(kImg) + name + ".png"; }

Sprite* addSprite(Node* parent, const std::string& file, const std::string& name, Vec2 at, int z = 1) {
    auto* s = Sprite::create(file);
    s->setName(name);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

Label* addLabel(Node* parent, const std::string& text, float size, Vec2 at, Color4B colour, float anchorX = 0) {
    auto* l = Label::create(text, size, colour);
    l->setAnchorPoint(Vec2(anchorX, 0.5f));
    l->setPosition(at);
    parent->addChild(l, 2);
    return l;
}

// The text under the photo switch. It asks the album and not the setting, because an empty setting
// can stand for the platform's own pictures folder. The settings' observer has passed a change on
// to the album by the time refresh() calls this.
std::string folderShown() {
    if (!GameServices::getCurrent().getParentSettings().photoCopies()) return "No copies are kept";
    std::string folder = photos::albumFolder();
    if (folder.empty()) return "No photo folder on this computer";
    // The end of a long path is what tells folders apart.
    if (folder.size() > 34) folder = "\xE2\x80\xA6" + folder.substr(folder.size() - 33);
    return folder;
}

} // namespace

tw::Scene* scenes::parentsCorner() { return ParentsCorner::createScene(); }

// The table is static because each RowNodes keeps a pointer to its Row here. The privacy row has
// no setting, so it carries ParentKey::Count, which buildRow() and refresh() test before they
// touch a padlock or read a value.
const std::vector<ParentsCorner::Row>& ParentsCorner::rows() {
    static const std::vector<Row> table = {
        {Kind::Switch, ParentKey::Music, "Music", "musicRow", kLeft, 480},
        {Kind::Switch, ParentKey::Effects, "Voices and effects", "effectsRow", kLeft, 390},
        {Kind::Volume, ParentKey::Volume, "Volume", "volumeRow", kLeft, 300},
        {Kind::Switch, ParentKey::Promotion, "Our other games", "promotionRow", kLeft, 210},
        {Kind::Switch, ParentKey::Network, "Internet", "networkRow", kLeft, 120},
        {Kind::Switch, ParentKey::FullScreen, "Start in full screen", "fullScreenRow", kRight, 480},
        {Kind::Switch, ParentKey::KeepChildIn, "Keep the child in", "keepChildInRow", kRight, 390},
        {Kind::TimeLimit, ParentKey::PlayTimeLimit, "Play time", "playTimeRow", kRight, 300},
        {Kind::Photos, ParentKey::PhotoCopies, "Copies of photos", "photosRow", kRight, 210},
        {Kind::Privacy, ParentKey::Count, "Privacy notice", "privacyRow", kRight, 120},
    };
    return table;
}

Scene* ParentsCorner::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(ParentsCorner::create());
    return scene;
}

ParentsCorner* ParentsCorner::create() { return createAndInit<ParentsCorner>(); }

bool ParentsCorner::init() {
    if (!Layer::init()) return false;
    // Emptied before this screen loads its own pictures, or those would be dropped from the cache
    // with the old ones.
    Context::getCurrent().getTextureCache().removeAllTextures();
    addTouchListener(true);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* e) { onKeyReleased(code, e); };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    addSprite(this, image("bg"), "cornerBg", Vec2(480, 320), 0);
    addLabel(this, "For parents", 34, Vec2(480, 594), Color4B{255, 255, 255, 255}, 0.5f);
    addLabel(this, "Every change applies at once and is kept for next time.", 17, Vec2(480, 558),
             Color4B{255, 244, 220, 255}, 0.5f);
    for (const Row& row : rows()) buildRow(row);
    backButton_ = addSprite(this, image("back"), "cornerBack", Vec2(846, 48));
    addLabel(backButton_, "Back to play", 20, Vec2(100, 40), Color4B{255, 255, 255, 255}, 0.5f);
    // Needed once the rows are built: until now the value labels are empty, the switches all show
    // "on" and the padlocks are hidden.
    refresh();
    return true;
}

void ParentsCorner::onEnter() {
    Layer::onEnter();
    // The grown-up hears what the volume does.
    playbackGroundMusic(MusicKeys::kBackgroundMusic);
}

// Children are placed in the box's own space: the label from its left edge, the controls back from
// its right edge, so another width of row picture moves the controls along. Members a kind does
// not use stay null or empty, so code that reads them must test the kind or the pointer first.
void ParentsCorner::buildRow(const Row& row) {
    RowNodes r;
    r.row = &row;
    r.box = addSprite(this, image("row"), row.name, Vec2(row.x, row.y));
    const Size box = r.box->getContentSize();
    addLabel(r.box, row.label, 22, Vec2(22, box.height / 2), kText);
    switch (row.kind) {
    case Kind::Switch:
    case Kind::Photos:
        r.toggle = addSprite(r.box, image("switchOn"), "toggle", Vec2(box.width - 62, box.height / 2));
        if (row.kind == Kind::Photos) r.value = addLabel(r.box, "", 14, Vec2(22, 14), kQuiet);
        break;
    case Kind::Volume:
        // The minus goes in first: pressRow() takes buttons[0] as the one that turns the volume
        // down.
        r.buttons.push_back(addSprite(r.box, image("minus"), "volumeDown", Vec2(box.width - 190, box.height / 2)));
        r.value = addLabel(r.box, "", 22, Vec2(box.width - 115, box.height / 2), kText, 0.5f);
        r.buttons.push_back(addSprite(r.box, image("plus"), "volumeUp", Vec2(box.width - 40, box.height / 2)));
        break;
    case Kind::TimeLimit:
        // Button i stands for kTimeLimits[i] here, in refresh() and in pressRow(), and for
        // kLimitNames[i] as its text, so a new limit has to be added to both arrays and to all
        // three loops. The centres run from 265 left of the right edge to 43 (265 - 3 * 74).
        for (int i = 0; i < 4; ++i) {
            auto* b = addSprite(r.box, image("choice"), "limit" + std::to_string(ParentSettings::kTimeLimits[i]),
                                Vec2(box.width - 265 + float(i) * 74, box.height / 2));
            addLabel(b, kLimitNames[i], 15, Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2),
                     kText, 0.5f);
            r.buttons.push_back(b);
        }
        break;
    case Kind::Privacy:
        addSprite(r.box, image("open"), "openPrivacy", Vec2(box.width - 62, box.height / 2));
        break;
    }
    if (row.key != ParentKey::Count) {
        r.lock = addSprite(r.box, image("lock"), "lock", Vec2(box.width - 12, box.height - 12), 3);
        r.lock->setVisible(false);
    }
    rows_.push_back(r);
}

void ParentsCorner::refresh() {
    auto& s = GameServices::getCurrent().getParentSettings();
    for (RowNodes& r : rows_) {
        const Row& row = *r.row;
        if (row.key == ParentKey::Count) continue;
        const bool locked = s.isLocked(row.key);
        r.lock->setVisible(locked);
        // Dimmed only to the eye: a locked row still takes touches, and the refusal comes from
        // ParentSettings::change().
        r.box->setOpacity(locked ? 150 : 255);
        if (r.toggle) r.toggle->setTexture(image(s.flag(row.key) ? "switchOn" : "switchOff"));
        if (row.kind == Kind::Volume) r.value->setString(std::to_string(s.volume()) + " %");
        if (row.kind == Kind::Photos) r.value->setString(folderShown());
        if (row.kind == Kind::TimeLimit)
            for (int i = 0; i < 4; ++i)
                r.buttons[i]->setTexture(
                    image(s.playTimeLimit() == ParentSettings::kTimeLimits[i] ? "choiceOn" : "choice"));
    }
}

// The rows offer only values in their key's range (a flipped flag, a volume held to 0 to 100, an
// entry of kTimeLimits), which leaves the lock as the reason for a refusal that the log line
// gives.
void ParentsCorner::change(ParentKey key, const ParentSettings::Value& v) {
    if (!GameServices::getCurrent().getParentSettings().change(key, v))
        tw::log("parents' corner: \"%s\" is set for this machine and stays as it is", ParentSettings::name(key));
    refresh();
}

bool ParentsCorner::onTouchBegan(Touch* touch, Event*) {
    // The main menu is already on its way, so a late tap must not change a setting any more.
    if (leaving_) return true;
    // The notice lies over the rows until its cross closes it (that touch is the cross's).
    if (notice_) {
        // openPrivacy() clears this flag, so finding it true means the notice has been closed
        // since. The touch that finds this out is still used up here; the next one is the first to
        // reach the rows again.
        if (Context::getCurrent().getUserDefault().getBoolForKey(keys::kPrivacyLoad, false)) notice_ = nullptr;
        return true;
    }
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (nodeops::takesTouch(backButton_, p)) {
        back();
        return true;
    }
    for (RowNodes& r : rows_) {
        if (!nodeops::takesTouch(r.box, p)) continue;
        playEffect(MusicKeys::kSelectionSound, false);
        // pressRow() compares the point with the row's buttons, which lie in the box's space, so
        // the touch is converted afresh from its screen position and p will not do.
        pressRow(r, r.box->convertToNodeSpace(touch->getLocation()));
        return true;
    }
    return true;
}

void ParentsCorner::pressRow(RowNodes& r, Vec2 p) {
    auto& s = GameServices::getCurrent().getParentSettings();
    const Row& row = *r.row;
    switch (row.kind) {
    case Kind::Switch:
    case Kind::Photos:
        change(row.key, !s.flag(row.key));
        break;
    case Kind::Volume:
        // The left half of the row turns it down, the right half up: a miss is never nothing.
        if (nodeops::hits(r.buttons[0], p) || p.x < r.value->getPositionX())
            change(row.key, std::max(0, s.volume() - kVolumeStep));
        else
            change(row.key, std::min(100, s.volume() + kVolumeStep));
        break;
    case Kind::TimeLimit:
        // A tap between the choices matches none of them and leaves the limit alone, though the
        // selection sound has already played.
        for (int i = 0; i < 4; ++i)
            if (nodeops::hits(r.buttons[i], p)) change(row.key, ParentSettings::kTimeLimits[i]);
        break;
    case Kind::Privacy: openPrivacy(); break;
    }
}

void ParentsCorner::openPrivacy() {
    // Cleared before the notice opens: a true left from an earlier reading would make
    // onTouchBegan() forget the new notice at the first touch, while it still covers the rows.
    Context::getCurrent().getUserDefault().setBoolForKey(keys::kPrivacyLoad, false);
    notice_ = pvAppsPolicy::createpvAppsPolicy(nullptr, this);
    notice_->setName("privacyNotice");
    addChild(notice_, 10);
    notice_->showpolicyBg();
}

void ParentsCorner::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::BACK || code == KeyCode::BACKSPACE) back();
}

// Both the button and the back key end here, and leaving_ lets the first one through alone, so a
// second press during the change of scene does not start another. It is never set back, as each
// visit builds a new layer.
void ParentsCorner::back() {
    if (leaving_) return;
    leaving_ = true;
    playEffect(MusicKeys::kSelectionSound, false);
    // Has to come before scenes::mainMenu() builds the next screen, or listeners registered during
    // that building would be removed too.
    Context::getCurrent().getDirector().getEventDispatcher()->removeAllEventListeners();
    runScene(scenes::mainMenu());
}
