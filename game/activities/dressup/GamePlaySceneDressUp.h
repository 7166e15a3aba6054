#pragma once
#include <string>

#include "game/activities/ActivityScene.h"

namespace tw {
class Sprite;
class Timeline;
} // namespace tw

namespace dressup {
inline constexpr int kCategories = 8;        // 0-3 puppy 1's dress, cap, belt, ribbon; 4-7 puppy 2's
inline constexpr int kPages = 2;
inline constexpr int kItemsPerPage = 3;
inline constexpr int kItems = kPages * kItemsPerPage;  // items 1..6 of a category, in page order
inline constexpr int kSlotKinds = 4;         // dress, cap, belt, ribbon
// The thumbnail store and path table keep the room the wardrobe was laid out with.
inline constexpr int kMaxCategories = 20, kMaxPages = 10, kMaxItems = 10, kPathSlots = 30;

inline constexpr const char* kPhotoFile = "GalleryImageName.png";
inline constexpr float kDropFlight = 0.4f, kCelebrateDelay = 0.5f, kReturnFlight = 0.25f;
inline constexpr float kReopenDelay = 3.0f;   // the categories of the puppy that came in
inline constexpr int kReopenTag = 0xD06;
// The camera takes at most one photo a second, however fast a child taps it.
inline constexpr float kCameraCoolDown = 1.0f;
} // namespace dressup

// Dress-up: two puppies, four kinds of clothes each, and a photo. It has no end; the child
// leaves with the home button.
//
// The child opens a category, takes a thumbnail from the panel and drags it onto the
// puppy ("rect"), or just taps it: the worn image goes on that category's slot. Only the
// finger that took the item moves it; while it does, other fingers change nothing. The arrows swap puppies
// (and the four categories on offer); the camera saves the screen without the controls.
class GamePlaySceneDressUp : public ActivityScene {
public:
    static tw::Scene* createScene();
    static GamePlaySceneDressUp* create();

    GamePlaySceneDressUp();
    ~GamePlaySceneDressUp() override;
    bool init() override;

    // Shows the three thumbnails of currentCategory on currentPage, hides the others.
    void gridFun();
    // Hides every thumbnail and the panel.
    void gridFunOut();
    // The capture has finished (whatever the outcome): the controls come back.
    void onScreenShot(bool succeeded, const std::string& path);

    // Image of item `item` (0-5) of category `category`: the thumbnail or the worn one.
    std::string thumbnailImage(int category, int item) const;
    std::string wornImage(int category, int item) const;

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
    int pickedCategory = 0, pickedItem = 0;
    bool itemPicked = false, itemDragged = false;
    bool cameraCooling = false;  // a photo was taken less than kCameraCoolDown ago

    // In a browser page only: the button that hands the latest photo to a grown-up (behind
    // the parental gate), shown once there is a photo; and that photo.
    tw::Sprite* photoOutBtn = nullptr;
    std::string lastPhoto;
    static constexpr tw::Vec2 kPhotoOutPos{129.93f, 112};

protected:
    void setUpActivity() override;
    void onIntroStart() override;
    bool activityTouchBegan(tw::Vec2 p, tw::Touch* touch) override;
    void activityTouchMoved(tw::Vec2 p, tw::Touch* touch) override;
    void activityTouchEnded(tw::Vec2 p, tw::Touch* touch) override;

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
    void setControlsVisible(bool visible);
    bool takeThumbnail(tw::Vec2 p, tw::Vec2 inGrid, const tw::Touch* touch);
    void dropOnPuppy();
    void returnItem();

    tw::Vec2 pressedAt_;          // where the finger took the item
    bool itemTravelled_ = false;  // it has moved beyond a tap's slop since
};
