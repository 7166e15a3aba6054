// The wardrobe, one row per item: pressed on its thumbnail, a copy follows the finger (the
// panel closes) with the category's hint hand showing where it goes; dropped on the puppy
// ("rect"), or tapped, the copy flies to where that kind of item is worn, the worn picture
// goes on and the puppy cheers. Let go elsewhere, the copy slides back and hides, with
// touches kept out for the slide. Any item may be put on again, as often as the child likes.
#include "game/activities/dressup/DressUpTable.h"

#include <deque>

using namespace steps;

namespace dressup {

namespace {

// What the coach says of each kind: dress, cap, belt, ribbon.
constexpr const char* kPrompt[kSlotKinds] = {"sounds/coach/dress.mp3", "sounds/coach/cap.mp3",
                                              "sounds/coach/belt.mp3", "sounds/coach/ribbon.mp3"};
// Where a dropped item flies, by kind: dress, cap, belt, ribbon (both puppies alike).
constexpr tw::Vec2 kWearPoint[kSlotKinds] = {{530, 130}, {440, 430}, {470, 160}, {480, 70}};
// Where the carried copy waits, hidden, between two items.
constexpr tw::Vec2 kItemHome(50, 330);
constexpr float kFlight = 0.4f, kCheerDelay = 0.5f;

// The slot sprite of category c: puppy 1's under "centreBone2", puppy 2's under
// "centreBone"; caps sit on the face bone.
constexpr const char* kWornSlot[kCategories] = {
    "dogs/dog1/centreBone2/dress", "dogs/dog1/centreBone2/faceBone2/cap",
    "dogs/dog1/centreBone2/belt",  "dogs/dog1/centreBone2/ribbon",
    "dogs/dog2/centreBone/dress",  "dogs/dog2/centreBone/faceBone/cap",
    "dogs/dog2/centreBone/belt",   "dogs/dog2/centreBone/ribbon",
};
constexpr const char* kHand[kCategories] = {"handP0", "handP1", "handP2", "handP3",
                                            "handP4", "handP5", "handP6", "handP7"};

// Taken without stopping the sounds, to the selection sound first; the spark stops while it
// is carried; a tap puts it on; the copy flies; the slide home is slower than a tool's.
constexpr Rules kWardrobe{.stopEffectsOnPick = false,
                          .stopSparkWhileDragging = true,
                          .soundBeforePick = true,
                          .gateBeforeStop = true,
                          .toFinger = true,
                          .tapDrops = true,
                          .stayOffered = true,
                          .flies = true,
                          .slideHome = 0.25f};

// The rows' names and pictures live as long as the table.
const char* keep(std::string s) {
    static std::deque<std::string> store;
    return store.emplace_back(std::move(s)).c_str();
}

Script allHandsHidden() {
    Script out;
    for (const char* hand : kHand) out.push_back(hide(hand));
    return out;
}

Step item(int category, int item) {
    const char* slot = kWornSlot[category];
    const tw::Vec2 wear = kWearPoint[category % kSlotKinds];
    return {.slot = category * kItems + item,
            .set = Set::Sub,
            .kind = Kind::Drag,
            .touched = keep(thumbnailKey(category, item)),
            .hitInParent = true,
            .dragged = "selecItem",
            .target = "rect",
            .start = {picture("selecItem", keep(thumbnailImage(category, item))), show("selecItem"),
                      show(kHand[category]), sound("sounds/tool/selection1.mp3"), hook(kPanelOut)},
            .home = kItemHome,
            .restore = {hide("selecItem")},
            .letGo = allHandsHidden(),
            .script = {glide(wear.x, wear.y, kFlight), sound("sounds/tool/apply.mp3"),
                       picture(slot, keep(wornImage(category, item))), show(slot), hide(kItself), wait(kCheerDelay),
                       sound("sounds/completion.mp3"), burst(), voice(), discard(kItself)},
            .rules = &kWardrobe,
            .prompt = kPrompt[category % kSlotKinds]};
}

RoomTable build() {
    RoomTable room{.voiceFolder = "sounds/expressions/"};
    // The puppies' pose, each puppy wagging; the hands, the panel and the carried copy
    // wait hidden, and puppy 2's categories until puppy 2 comes in.
    room.setUp = {pose("dogs", "DressUpSelection.csb"), animate("dogs/dog1", "DressUpDog1.csb"),
                  loop("dogs/dog1", "ani1"), animate("dogs/dog2", "DressUpDog2.csb"), loop("dogs/dog2", "ani1")};
    for (const Op& op : allHandsHidden()) room.setUp.push_back(op);
    for (const Op& op : {hide("grid"), hide("selecItem"), zOrder("selecItem", 1), hide("mainGrid/btn5"),
                         hide("mainGrid/btn6"), hide("mainGrid/btn7"), hide("mainGrid/btn8")})
        room.setUp.push_back(op);
    for (int c = 0; c < kCategories; ++c)
        for (int k = 0; k < kItems; ++k) {
            room.steps.push_back(item(c, k));
            room.setUp.push_back(enableSub(c * kItems + k));
        }
    return room;
}

} // namespace

std::string categoryPath(int category) { return "DressUp/item_" + std::to_string(category) + "/"; }
std::string thumbnailKey(int category, int item) {
    return "wardrobe/" + std::to_string(category) + "/" + std::to_string(item);
}
std::string thumbnailImage(int category, int item) {
    return categoryPath(category) + "small/" + std::to_string(item + 1) + ".png";
}
std::string wornImage(int category, int item) { return categoryPath(category) + std::to_string(item + 1) + ".png"; }

const RoomTable& table() {
    static const RoomTable room = build();
    return room;
}

} // namespace dressup
