#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace tw {

class EventListenerTouchOneByOne;
class Touch;
class Event;

// Something a menu can press: it is hit-tested by its bounding box in the menu's
// coordinates and activated when a press on it is released on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // Pressed and released (the menu calls these).
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Runs the callback with this item as the sender.
    virtual void activate();

protected:
    MenuItem();
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A button of two images: the normal one, and the selected one while it is pressed.
// Its content size is the normal image's.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    // Both images by file; an empty selected name keeps the normal image while pressed.
    void setImages(const std::string& normalImage, const std::string& selectedImage);

    void selected() override;
    void unselected() override;

    MenuItemImage() = default;

private:
    void placeImage(Node* image);
    void showImages();
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
};

// Holds menu items and answers touches for them. Its origin is its position, so items
// placed at p sit at p in the parent's coordinates when the menu is at (0, 0).
//
// On entering it registers a swallowing single-touch listener tied to itself; it claims
// a touch only when it lands on an enabled, visible item while the menu is enabled and it
// and all its ancestors are visible.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(MenuItem* item);
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;

    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The item pressed right now, if any.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    void onEnter() override;
    void onExit() override;

    Menu();

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    MenuItem* itemAt(Touch* touch) const;
    bool shownAndEnabled() const;

    EventListenerTouchOneByOne* listener_ = nullptr;
    RefPtr<MenuItem> selected_;
    bool tracking_ = false;  // a touch is ours, on an item or not
    bool enabled_ = true;
};

} // namespace tw
