#pragma once
// Dress-up as data: the puppies posed, what waits hidden, and the wardrobe: one row per
// item of every category, each taken from the panel, carried onto the puppy (or tapped)
// and flown to where it is worn.
#include <string>

#include "game/activities/steps/StepTable.h"

namespace dressup {

inline constexpr int kCategories = 8;        // 0-3 puppy 1's dress, cap, belt, ribbon; 4-7 puppy 2's
inline constexpr int kPages = 2;
inline constexpr int kItemsPerPage = 3;
inline constexpr int kItems = kPages * kItemsPerPage;  // items 1..6 of a category, in page order
inline constexpr int kSlotKinds = 4;         // dress, cap, belt, ribbon

// The hook that closes the panel once an item is taken from it.
inline constexpr const char* kPanelOut = "panelOut";
// What the coach says while the panel is closed: open a category.
inline constexpr const char* kPickClothesPrompt = "sounds/coach/clothes.mp3";

const steps::RoomTable& table();

// The name under which the room hands the machine the thumbnail of item `item` (0-5) of
// `category`, and the pictures of that item.
std::string thumbnailKey(int category, int item);
std::string thumbnailImage(int category, int item);
std::string wornImage(int category, int item);
// Category c's folder: "DressUp/item_c/".
std::string categoryPath(int category);

} // namespace dressup
