/*
 * Lets items be pressed by one touch at a time. The menu's listener hands it the touch from begin
 * to end or cancel; tracking_ says that a touch is claimed, and selected_ holds the item under it,
 * which is null once the touch has slid off. Items are told through selected, unselected and
 * activate, and an image item turns its pressed state into the choice of which child image is
 * visible.
 */
#include "engine/ui/Menu.h"

#include <algorithm>

#include "engine/base/Context.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace tw {

// --- MenuItem ---

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item or replace itself.
    RefPtr<MenuItem> keep(this);
    // Runs a copy, because assigning callback_ during the call would destroy the function being
    // executed.
    Callback cb = callback_;
    cb(this);
}

// --- MenuItemImage ---

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Callback callback) {
    auto* item = new MenuItemImage();
    item->autorelease();
    item->setImages(normalImage, selectedImage);
    item->setCallback(std::move(callback));
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage) {
    return create(normalImage, selectedImage, nullptr);
}

void MenuItemImage::placeImage(Node* image) {
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
}

void MenuItemImage::setNormalImage(Node* image) {
    // Without this, setting the current image again would remove it from its parent, and perhaps
    // free it, before adding it back.
    if (image == normal_) return;
    if (normal_) removeChild(normal_);
    normal_ = image;
    if (image) {
        placeImage(image);
        // The size follows the normal image because itemAt tests the item's bounding box.
        setContentSize(image->getContentSize());
    } else {
        setContentSize(Size());
    }
    showImages();
}

void MenuItemImage::setSelectedImage(Node* image) {
    if (image == selectedImage_) return;
    if (selectedImage_) removeChild(selectedImage_);
    selectedImage_ = image;
    if (image) placeImage(image);
    showImages();
}

void MenuItemImage::setImages(const std::string& normalImage, const std::string& selectedImage) {
    setNormalImage(Sprite::create(normalImage));
    setSelectedImage(selectedImage.empty() ? nullptr : Sprite::create(selectedImage));
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemImage::showImages() {
    // Without a selected image the normal one stays visible while pressed.
    bool pressedLook = selected_ && selectedImage_;
    if (normal_) normal_->setVisible(!pressedLook);
    if (selectedImage_) selectedImage_->setVisible(pressedLook);
}

// --- Menu ---

Menu::Menu() {
    setContentSize(Context::getCurrent().getDirector().getVisibleSize());
    listener_ = EventListenerTouchOneByOne::create();
    // The menu keeps its own reference, since the listener is used again after the dispatcher has
    // let go of it.
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
}

Menu::~Menu() {
    // The listener's functions capture a raw `this`, so it must leave the dispatcher before the
    // menu is gone.
    Context::getCurrent().getDirector().getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
}

Menu* Menu::create() { return createWithArray({}); }
Menu* Menu::create(MenuItem* item) { return createWithArray({item}); }
Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    m->autorelease();
    for (MenuItem* it : items)
        if (it) m->addChild(it);
    return m;
}

void Menu::onEnter() {
    Node::onEnter();
    // Cleanup (removal, or the game clearing every listener) unregisters it; entering again
    // brings it back.
    if (!listener_->registered)
        Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    // Ends a press in progress, so that no item keeps its pressed look and the menu can claim a
    // new touch when it enters again.
    touchCancelled();
    Node::onExit();
}

bool Menu::shownAndEnabled() const {
    if (!enabled_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    // Top-most first: the last drawn wins where items overlap.
    const_cast<Menu*>(this)->sortChildren();
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(p)) return item;
    }
    return nullptr;
}

// Returning false leaves the touch unclaimed. That includes a second touch while one is being
// tracked.
bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !shownAndEnabled()) return false;
    MenuItem* item = itemAt(touch);
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    item->selected();
    return true;
}

// The press follows the touch: sliding off an item releases it, sliding back presses it again, and
// sliding onto another item moves the press there. Hiding or disabling the menu counts as being on
// no item.
void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* now = shownAndEnabled() ? itemAt(touch) : nullptr;
    if (now == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = now;
    if (now) now->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_) return;
    // The press is cleared before activate, so the callback finds the menu idle; the local
    // reference keeps the item alive meanwhile.
    tracking_ = false;
    RefPtr<MenuItem> item = selected_;
    selected_.reset();
    if (!item) return;
    item->unselected();
    // Only a release on the pressed item counts.
    if (shownAndEnabled() && itemAt(touch) == item.get()) item->activate();
}

// Also runs from onExit, where there may be no touch at all; then it changes nothing.
void Menu::touchCancelled() {
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_.reset();
}

} // namespace tw
