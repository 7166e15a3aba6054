#pragma once
#include <string>

#include "game/activities/ActivityScene.h"
#include "game/activities/dressup/DressUpTable.h"

namespace tw {
class Sprite;
class Timeline;
} // namespace tw

namespace dressup {
// The thumbnail store and path table keep the room the wardrobe was laid out with.
inline constexpr int kMaxCategories = 20, kMaxPages = 10, kMaxItems = 10, kPathSlots = 30;

inline constexpr const char* kPhotoFile = "GalleryImageName.png";
inline constexpr float kReopenDelay = 3.0f;   // the categories of the puppy that came in
inline constexpr int kReopenTag = 0xD06;
// The camera takes at most one photo a second, however fast a child taps it.
inline constexpr float kCameraCoolDown = 1.0f;
// What a photo looks like as it is taken: a white flash once the photo's own frame has been
// drawn (so the photo never shows it), then the photo on a card for kPreviewTime, which
// ends shrinking into the camera.
inline constexpr float kFlashTime = 0.35f;
inline constexpr uint8_t kFlashOpacity = 235;
inline constexpr float kPreviewTime = 1.5f;
inline constexpr float kPreviewPop = 0.2f, kPreviewAway = 0.5f;
inline constexpr float kPreviewPhotoScale = 0.5f;    // the 960 x 640 photo on the card
inline constexpr tw::Vec2 kPreviewPhotoAt{259, 187}; // its centre on "photoCard.png"
inline constexpr int kFlashZ = 25, kPreviewZ = 26;   // over the room, under the dialogs
} // namespace dressup

// Dress-up: two puppies, four kinds of clothes each, and a photo. It has no end; the child
// leaves with the home button.
//
// The child opens a category, takes a thumbnail from the panel and drags it onto the
// puppy ("rect"), or just taps it: the worn image goes on that category's slot. Taking,
// carrying and putting on are the wardrobe's rows (DressUpTable.cpp), run by the step
// machine; only the finger that took the item moves it, and while it does, other fingers
// change nothing. The arrows swap puppies (and the four categories on offer); the camera
// saves the screen without the controls.
class GamePlaySceneDressUp : public ActivityScene {
public:
    static tw::Scene* createScene(const rooms::Room& row);

    explicit GamePlaySceneDressUp(const rooms::Room& row);
    ~GamePlaySceneDressUp() override;

    // Shows the three thumbnails of currentCategory on currentPage, hides the others.
    void gridFun();
    // Hides every thumbnail and the panel.
    void gridFunOut();
    // The capture has finished (whatever the outcome): the controls come back.
    void onScreenShot(bool succeeded, const std::string& path);

    // An item is carried (taken from the panel, not yet put on or home), and which.
    bool itemDragged() const;
    int pickedCategory() const;
    int pickedItem() const;

    int categoryCount = 0, firstCategory = 0, pageCount = 0, itemsPerPage = 0;

    tw::Node* dogsNode = nullptr;
    tw::Timeline* dogsTimeline = nullptr;
    tw::Node* dressDogs[2] = {};
    tw::Timeline* dressDogTimelines[2] = {};
    tw::Sprite* wornSlot[dressup::kPathSlots] = {};
    tw::Node* dogArrow[2] = {};
    bool arrowOpen[2] = {};
    tw::Node* mainGrid = nullptr;
    tw::Node* categoryBtn[dressup::kCategories] = {};
    bool categoryOpen[dressup::kCategories] = {};
    tw::Node* itemGrid = nullptr;
    tw::Node* pageUp = nullptr;
    tw::Node* pageDown = nullptr;
    tw::Sprite* itemSprite[dressup::kMaxCategories][dressup::kMaxPages][dressup::kMaxItems] = {};
    tw::Sprite* selectedItem = nullptr;
    tw::Node* dropRect = nullptr;
    tw::Node* handHints[dressup::kCategories] = {};
    std::string categoryPath[dressup::kPathSlots];

    int currentCategory = 0, currentPage = 0;
    bool cameraCooling = false;  // a photo was taken less than kCameraCoolDown ago

    // In a browser page only: the button that hands the latest photo to a grown-up (behind
    // the parental gate), shown once there is a photo; and that photo.
    tw::Sprite* photoOutBtn = nullptr;
    std::string lastPhoto;
    // The flash and the preview card while they show.
    tw::Node* photoFlash = nullptr;
    tw::Node* photoPreview = nullptr;
    static constexpr tw::Vec2 kPhotoOutPos{129.93f, 112};

protected:
    bool initRoom(tw::PhysicsWorld* world) override;
    void addOwnNodes() override;
    void setUpActivity() override;
    void onIntroStart() override;
    bool activityTouchBegan(tw::Vec2 p, tw::Touch* touch) override;
    // A thumbnail of the open page to carry to the puppy, else a category button to open.
    std::optional<CoachWay> wayOn() override;

private:
    // Arrow i (0: to puppy 2, 1: back to puppy 1) was touched.
    void switchPuppy(int arrow);
    // Opens (and shows) the four categories of one puppy, closes and hides the other's.
    void offerCategoriesOf(int puppy);
    void openCategoriesOf(int puppy);
    // The inactive arrow is drawn faded so that the child sees which one works.
    void shadeArrows();
    // The album's answer for the photo at `photo`: `copy`, or empty when none was kept.
    void photoKept(const std::string& photo, const std::string& copy);
    void takePhoto();
    void offerPhoto();
    void flash();
    // The card, with the photo at `photo` on it (null: a blank card).
    void preview(const std::string* photo);
    // A flash or card still showing from the last photo goes (before the next is taken).
    void clearPhotoLook();
    void setControlsVisible(bool visible);
};
