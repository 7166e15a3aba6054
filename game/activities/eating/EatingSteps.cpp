// One meal as rows: what the child touches, what follows the finger and where it must go,
// and the script that plays out when the step is done.
#include "game/activities/eating/EatingSteps.h"

using namespace steps;

namespace eating {

namespace {

// All three are started with soundLoop. kKnife runs under the five drags that end on "dummy"
// (steps 2, 3, 6, 8 and 12), kKnife1 under the plate, the raw egg and the pizza toppings.
constexpr const char* kPour = "sounds/tool/pouring-liquid.mp3";
constexpr const char* kKnife = "sounds/tool/knife.mp3";
constexpr const char* kKnife1 = "sounds/tool/knife1.mp3";

// Both puppies lap at the bowl while its contents fade away, then wag again.
Script bothPuppies(const char* anim, bool looped) {
    // There is no wait between the two rows, so the puppies stay in step. The fading itself is not
    // done here: the caller's opacity rows, placed after this call, do it. The meal calls this
    // once with "milk" unlooped for lapping and again with "ani1" looped once the bowl is empty.
    if (looped) return {loop(kDog1, anim), loop(kDog2, anim)};
    return {play(kDog1, anim), play(kDog2, anim)};
}

Script join(std::initializer_list<Script> parts) {
    Script out;
    for (const Script& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A shelf food: its button hides and the food shows in its place; released short, the
// food goes back into its button, which pulses again. The button looks inactive until
// its food is offered.
Step shelf(int slot, const char* button, const char* item, tw::Vec2 home, const char* prompt, Script script) {
    // The button is what gets touched but the item is what moves, so home is the item's resting
    // place, not the button's. start and restore must mirror each other: whatever a pick-up hides
    // or shows, a short release has to undo. After a successful drop restore is not wanted, and
    // the button stays hidden until mealReset shows it for the second puppy.
    return {.slot = slot,
            .kind = Kind::Drag,
            .touched = button,
            .hitInParent = true,
            .dragged = item,
            .target = "dummy",
            .start = {stopActions(button), hide(button), show(item)},
            .hint = tw::Vec2(640, 250),
            .home = home,
            .restore = {hide(item), show(button), pulse(button)},
            .script = std::move(script),
            .prompt = prompt,
            .greyedUntilOffered = true};
}

// The meal's start, from selector 1 or 2: the puppy comes to the bowl, the shelf slides
// in and the milk blinks.
Script mealStart(const char* puppyAnim) {
    // The shelf and the milk share the kMain timeline, so the 2 s wait gives "gridIn" its time
    // before "milkBlink" takes over. Step 1 is enabled last, 0.5 + 1.5 + 2 = 4 s after the script
    // starts.
    return {wait(0.5f), play(kDogs, puppyAnim), wait(1.5f), play(kMain, "gridIn"), wait(2), loop(kMain, "milkBlink"),
            enable(1)};
}

// Everything the first meal moved or used is put back for the second.
Script mealReset() {
    // Runs in the start of step 13, ahead of that step's mealStart. The two cooking panels are
    // only rewound to frame 0 and not hidden, because the scripts of steps 7 and 11 have already
    // hidden them. A node that a new step shows or hides during the meal needs a row here too, or
    // the second puppy's meal begins with it as the first one left it.
    return {frame(kMain, 0),   hide("plate2"),    hide("item1"),     hide("item2"),     hide("item3"),
            hide("pizzaMain"), hide("eggMain"),   show("bowlMilk"),  show("grid/btn1"), show("grid/btn2"),
            show("grid/btn3"), show("grid/btn4"), frame(kStove, 0),  frame(kOven, 0),   opacity("bowlFruit", 255)};
}

// Each character and panel runs its own file's timeline, posed at its first frame; the
// panels and the foods still to come wait hidden.
Script setUp() {
    // Each node hidden here is shown later by a step: item1 to item3 when their buttons are
    // picked, "working1" after the third food, "plate2" and "eggMain" once the egg is fried,
    // "working2" after the egg is served, "pizzaMain" when the baked pizza is out. Smoke and fire
    // stay stopped until step 7 restarts them. The birds' loop is left alone by the steps.
    return {pose(kDogs, "Level2Dogs.csb"),
            pose(kDog1, "Level2_Dog1.csb"),
            pose(kDog2, "Level2_Dog2.csb"),
            pose(kBirds, "birdFly_2.csb"),
            loop(kBirds, "fly"),
            pose(kStove, "Level2_Working1.csb"),
            pose(kOven, "Level2_Working2.csb"),
            zOrder("hand", 2),
            zOrder("bowlUpper", 1),
            hide("working1"),
            hide("working2"),
            hide("item1"),
            hide("item2"),
            hide("item3"),
            hide("plate2"),
            hide("eggMain"),
            hide("pizzaMain"),
            stop("working1/smoke"),
            stop("working1/fire")};
}

// The rows form a chain: a script ends by enabling the next slot, so a step cannot be inserted or
// moved without changing the enable() before it and the slots after it. Two rows differ. Step 12
// ends the round instead, and step 13, which is enabled between rounds, leads back to step 1
// through mealStart, so steps 1 to 12 serve both puppies.
Table meal() {
    // In the drags that are not shelf foods, start sets a timeline to a fixed frame in place of
    // its blinking loop, and restore loops that blink again after a short release. Both must name
    // the same timeline: step 7 uses frame 30 and "eggBlink", both on kStove. The oven taps get
    // their hint from the script before them, so each one's start hides it. When a panel closes,
    // its food's counterpart on the main scene is shown in the same moment.
    return {
        {.slot = 0,
         .kind = Kind::Tap,
         .touched = "select1",
         .start = {stopActions("select1")},
         .script = mealStart("dog1"),
         .prompt = "sounds/coach/bubble.mp3",
         .greyedUntilOffered = true},
        {.slot = 1,
         .kind = Kind::Drag,
         .touched = "milk",
         .target = "bowlUpper",
         .start = {frame(kMain, 135)},
         .hint = tw::Vec2(655, 190),
         .home = {445, 121},
         .restore = {loop(kMain, "milkBlink")},
         .script = join({{wait(0.4f), play(kMain, "milkMove"), soundLoop(kPour), wait(5), celebrate(), wait(1)},
                         bothPuppies("milk", false),
                         {wait(1), opacity("bowlMilk", 150), wait(1), opacity("bowlMilk", 100), wait(1),
                          opacity("bowlMilk", 0), wait(1)},
                         bothPuppies("ani1", true),
                         {hide("bowlMilk"), play(kMain, "bowlOut"), wait(1.5f), pulse("grid/btn1"), enable(2)}}),
         .prompt = "sounds/coach/milk.mp3"},
        shelf(2, "grid/btn1", "item1", {903, 443}, "sounds/coach/sausage.mp3",
              {wait(0.4f), play(kMain, "itemMove1"), soundLoop(kKnife), wait(1.5f), celebrate(), wait(1.5f),
               pulse("grid/btn2"), enable(3)}),
        shelf(3, "grid/btn2", "item2", {903, 339}, "sounds/coach/carrot.mp3",
              {wait(0.4f), play(kMain, "item2"), soundLoop(kKnife), wait(1.5f), celebrate(), wait(1.5f),
               pulse("grid/btn3"), enable(4)}),
        {.slot = 4,
         .kind = Kind::Tap,
         .touched = "grid/btn3",
         .hitInParent = true,
         .start = {stopActions("grid/btn3")},
         .script = {wait(0.5f), play(kMain, "bowlIn"), wait(1), loop(kMain, "hand"), enable(5)},
         .prompt = "sounds/coach/bowl.mp3",
         .greyedUntilOffered = true},
        {.slot = 5,
         .kind = Kind::Drag,
         .touched = "plate",
         .target = "bowlUpper",
         .start = {frame(kMain, 675)},
         .hint = tw::Vec2(655, 190),
         .home = {458, 73},
         .restore = {loop(kMain, "hand")},
         .script = join({{wait(0.4f), play(kMain, "plateMove"), soundLoop(kKnife1), wait(2), celebrate(), wait(1.5f)},
                         bothPuppies("milk", false),
                         {wait(1), opacity("bowlFruit", 150), wait(1), opacity("bowlFruit", 100), wait(1),
                          opacity("bowlFruit", 0), wait(1)},
                         bothPuppies("ani1", true),
                         {hide("bowlFruit"), wait(1.5f), play(kMain, "plateOut"), wait(1.5f), pulse("grid/btn4"),
                          enable(6)}}),
         .prompt = "sounds/coach/plate.mp3"},
        shelf(6, "grid/btn4", "item3", {903, 131}, "sounds/coach/apple.mp3",
              {wait(0.4f), play(kMain, "item3"), soundLoop(kKnife), wait(1.5f), celebrate(), wait(1.5f),
               show("working1"), wait(1.5f), loop(kStove, "eggBlink"), enable(7)}),
        {.slot = 7,
         .kind = Kind::Drag,
         .touched = "working1/egg",
         .target = "working1/stove",
         .start = {frame(kStove, 30)},
         .hint = tw::Vec2(540, 265),
         .home = {655, 199},
         .restore = {loop(kStove, "eggBlink")},
         .script = {wait(0.4f), play(kStove, "eggMove"), soundLoop(kKnife1), wait(2), restart("working1/smoke"),
                    restart("working1/fire"), celebrate(), wait(2), hide("working1"), show("eggMain"), show("plate2"),
                    wait(1), loop(kMain, "handEgg"), enable(8)},
         .prompt = "sounds/coach/egg.mp3"},
        {.slot = 8,
         .kind = Kind::Drag,
         .touched = "eggMain",
         .target = "dummy",
         .start = {frame(kMain, 1025)},
         .home = {600, 75},
         .restore = {loop(kMain, "handEgg")},
         .script = {wait(0.4f), play(kMain, "eggMove"), soundLoop(kKnife), wait(1.5f), celebrate(), wait(2),
                    show("working2"), wait(2), loop(kOven, "hand1"), enable(9)},
         .prompt = "sounds/coach/serveEgg.mp3"},
        {.slot = 9,
         .kind = Kind::Drag,
         .touched = "working2/pizzaItems",
         .target = "working2/pizzaPlate",
         .start = {frame(kOven, 55)},
         .home = {600, 216},
         .restore = {loop(kOven, "hand1")},
         .script = {wait(0.4f), play(kOven, "move1"), soundLoop(kKnife1), wait(1), celebrate(), wait(1),
                    play(kOven, "ovenIn"), wait(2), hint(610, 270), enable(10)},
         .prompt = "sounds/coach/toppings.mp3"},
        // The oven door is tapped twice: in goes the pizza, then out it comes baked. The
        // second tap is inert until the first one's script has enabled step 11.
        {.slot = 10,
         .kind = Kind::Tap,
         .touched = "working2/ovenDoor",
         .start = {hideHint()},
         .script = {wait(0.5f), play(kOven, "pizzaMove"), wait(7), celebrate(), wait(2), hint(610, 270), enable(11)},
         .prompt = "sounds/coach/ovenIn.mp3"},
        {.slot = 11,
         .kind = Kind::Tap,
         .touched = "working2/ovenDoor",
         .start = {hideHint()},
         .script = {wait(0.5f), play(kOven, "bakedPizza"), wait(2), celebrate(), wait(1), hide("working2"),
                    show("pizzaMain"), wait(2), loop(kMain, "handPizza"), enable(12)},
         .prompt = "sounds/coach/ovenOut.mp3"},
        {.slot = 12,
         .kind = Kind::Drag,
         .touched = "pizzaMain",
         .target = "dummy",
         .start = {frame(kMain, 1165)},
         .home = {600, 75},
         .restore = {loop(kMain, "handPizza")},
         .script = {wait(0.4f), play(kMain, "pizzaMove"), soundLoop(kKnife), wait(1.5f), celebrate(), wait(2),
                    endRound()},
         .prompt = "sounds/coach/pizza.mp3"},
        {.slot = 13,
         .kind = Kind::Tap,
         .touched = "select2",
         .start = join({mealReset(), {stopActions("select2")}}),
         .script = mealStart("dog2"),
         .prompt = "sounds/coach/nextPuppy.mp3",
         .greyedUntilOffered = true},
    };
}

} // namespace

const RoomTable& table() {
    // Built once, on the first call, and shared by later callers, so it must not hold anything
    // that belongs to one visit to the room. The first endRound() leads to betweenRounds, where
    // "select2" pulses until step 13's start stops it. The child thus goes through steps 0 to 12,
    // then 13, then 1 to 12 again: 26 steps in two rounds.
    static const RoomTable room = {.voiceFolder = kVoiceFolder,
                                   .setUp = setUp(),
                                   .steps = meal(),
                                   .rounds = 2,
                                   .betweenRounds = {play(kMain, "dridOut"), pulse("select2"), enable(13)}};
    return room;
}

} // namespace eating
