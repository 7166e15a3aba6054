/*
 * Asks for a three-digit number on a card over the running scene and runs the stored callback only
 * when its digits arrive in order. show() refuses or builds the gate, build() hooks up one touch
 * and one key listener, and both feed press(), which checks a digit at a time. A right answer or a
 * dismissal ends in close(), while a scene that leaves first ends in onExit(); done_ lets just one
 * of them count. The gate on screen, the misses and the rest live in the context's memory, so they
 * carry over from one gate to the next.
 */
#include "game/services/ParentalGate.h"

#include <random>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/ColorRect.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Label.h"
#include "game/services/GameServices.h"
#include "game/services/NodeOps.h"
#include "game/services/TapSparkle.h"

using namespace tw;

namespace {

// Above every popup, banner and dialog of any scene, and first to hear every touch and key.
constexpr float kGlobalZ = 1000;
constexpr int kPriority = -1000000;

const Vec2 kCentre(480, 320);
constexpr float kWordsY = 410;
constexpr float kSlotY = 336;
constexpr float kSlotGap = 80;
// Two rows of five keys, 1 to 5 above 6 to 9 and 0.
constexpr float kKeyGap = 104;
constexpr float kKeyRowY[2] = {240, 140};
constexpr Color4B kWordsColour{74, 47, 39, 255};

// The game's one source of chance, seeded once per launch in a window.
Random& rng() { return Context::getCurrent().getRandom(); }

// Every random draw of the gate: the number it asks.
int drawNumber() { return 100 + rng().below(900); }

ParentalGate::Memory& memory() { return GameServices::getCurrent().getGateMemory(); }

// Game time, the one clock behind shownAt_ and restUntil, so both can be compared with it
// directly.
double now() { return Context::getCurrent().getDirector().getGameTime(); }

void trace(const char* state, const std::string& purpose, const std::string& url) {
    nlohmann::json fields = {{"state", state}, {"for", purpose}};
    if (!url.empty()) fields["url"] = url;
    Context::getCurrent().getTrace().emit("gate", fields);
}

// Digit 7 takes slot 6, column 1 of the lower row: x = 480 + (1 - 2) * 104 = 376, y = 140. Zero
// takes slot 9, after the 9, at x = 688.
Vec2 keyPosition(int digit) {
    int slot = digit == 0 ? 9 : digit - 1;
    return Vec2(kCentre.x + float(slot % 5 - 2) * kKeyGap, kKeyRowY[slot / 5]);
}

} // namespace

// Needs n from 100 to 999, since n / 100 indexes the table of ones. 815 has a rest of 15, read
// whole from that table; 342 has a rest of 42, joined as "forty" and "-two"; 700 stops before the
// "and".
std::string ParentalGate::inWords(int n) {
    static const char* const ones[] = {"",        "one",     "two",       "three",    "four",
                                       "five",    "six",     "seven",     "eight",    "nine",
                                       "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    std::string out = std::string(ones[n / 100]) + " hundred";
    int rest = n % 100;
    if (rest == 0) return out;
    out += " and ";
    if (rest < 20) return out + ones[rest];
    out += tens[rest / 10];
    if (rest % 10) out += std::string("-") + ones[rest % 10];
    return out;
}

void ParentalGate::install(bool on) {
    // The function that opens the link becomes the gate's onPass. When show() refuses, it is
    // dropped without being run, and the link is not tried again later.
    if (on)
        Context::getCurrent().getUrlOpener().setGate([](const std::string& url, std::function<void()> openIt) {
            if (!show("link", url, std::move(openIt))) tw::log("parental gate: link dropped");
        });
    else
        Context::getCurrent().getUrlOpener().setGate(nullptr);
}

ParentalGate* ParentalGate::current() { return memory().current; }

void ParentalGate::forgetMisses() {
    memory().misses = 0;
    memory().restUntil = -1;
}

// A negative restUntil means no rest was set. A rest runs out by itself as the clock reaches it,
// so nothing has to clear it.
bool ParentalGate::resting() { return memory().restUntil >= 0 && now() < memory().restUntil; }

bool ParentalGate::show(const std::string& purpose, const std::string& url, std::function<void()> onPass) {
    Scene* scene = Context::getCurrent().getDirector().getRunningScene();
    // Checked before the rest, so an ask made while a gate is up leaves no trace event.
    if (!scene || memory().current) return false;
    if (resting()) {
        tw::log("parental gate: resting after %d wrong answers", kMissesBeforeRest);
        trace("resting", purpose, url);
        return false;
    }
    auto* gate = new ParentalGate();
    // Comes before build() so that a gate whose build fails is still released. The memory holds a
    // plain pointer, set only once the gate is built and in the scene.
    gate->autorelease();
    if (!gate->build(purpose, url, std::move(onPass))) return false;
    scene->addChild(gate);
    memory().current = gate;
    trace("shown", purpose, url);
    return true;
}

bool ParentalGate::build(const std::string& purpose, const std::string& url, std::function<void()> onPass) {
    if (!Node::init()) return false;
    purpose_ = purpose;
    url_ = url;
    onPass_ = std::move(onPass);
    shownAt_ = now();
    setName("parentalGate");
    setGlobalZOrder(kGlobalZ);
    setContentSize(Size(960, 640));

    // The card's own warm dark brown at 62 %, as a flat colour: nothing to read per pixel.
    auto* dim = ColorRect::create(Color3B{44, 27, 23}, Size(960, 640));
    dim->setOpacity(158);
    dim->setName("gateDim");
    dim->setPosition(kCentre);
    addChild(dim);

    card_ = Sprite::create("misc/parentalGate/card.png");
    card_->setName("gateCard");
    card_->setPosition(kCentre);
    addChild(card_);

    // A puppy peeks over the card's corner: the child sees a friendly card, not a wall.
    auto* puppy = Sprite::create("Armatures/puppies/golden.png");
    puppy->setName("gatePuppy");
    puppy->setScale(0.5f);
    puppy->setPosition(Vec2(178, 566));
    addChild(puppy);

    number_ = drawNumber();
    auto* words = Label::create(inWords(number_), 30, kWordsColour);
    words->setName("gateWords");
    words->setPosition(Vec2(480, kWordsY));
    addChild(words);

    // The slots sit at x = 400, 480 and 560, in typing order. Their labels stay empty until
    // press() fills them from the left.
    for (int i = 0; i < kDigits; ++i) {
        auto* slot = Sprite::create("misc/parentalGate/slot.png");
        slot->setName("gateSlot" + std::to_string(i + 1));
        slot->setPosition(Vec2(kCentre.x + float(i - 1) * kSlotGap, kSlotY));
        addChild(slot);
        slots_[i] = Label::create("", 40, kWordsColour);
        slots_[i]->setPosition(slot->getPosition());
        addChild(slots_[i]);
    }
    for (int d = 0; d < 10; ++d) {
        auto* key = Sprite::create("misc/parentalGate/key.png");
        key->setName("gateKey" + std::to_string(d));
        key->setPosition(keyPosition(d));
        addChild(key);
        auto* digit = Label::create(std::to_string(d), 40, Color4B{255, 255, 255, 255});
        digit->setPosition(Vec2(key->getContentSize().width / 2, key->getContentSize().height / 2 + 3));
        key->addChild(digit);
        keys_[d] = key;
    }
    // Needs both the number drawn and all ten keys made.
    markDigits();
    // Over the sleeping puppies (waking them) the card answers without a sound.
    sparkle_ = TapSparkle::create("gate", purpose == "wake" ? TapSparkle::Sound::quiet : TapSparkle::Sound::twinkle);
    addChild(sparkle_);

    auto* dispatcher = Context::getCurrent().getDirector().getEventDispatcher();
    touches_ = EventListenerTouchOneByOne::create();
    touches_->setSwallowTouches(true);
    touches_->onTouchBegan = [this](Touch* t, Event*) {
        // A touch that begins too early is still claimed, but its ID is kept so that its end is
        // ignored as well: finger down at 0.3 s and up at 0.7 s presses nothing.
        if (deaf()) deafTouches_.insert(t->getID());
        return true;  // every touch is the gate's
    };
    touches_->onTouchEnded = [this](Touch* t, Event*) {
        if (deafTouches_.erase(t->getID())) return;
        touchEnded(t->getLocation());
    };
    // A cancelled touch must give up its ID too, or a later touch with the same ID would be
    // ignored.
    touches_->onTouchCancelled = [this](Touch* t, Event*) { deafTouches_.erase(t->getID()); };
    dispatcher->addEventListenerWithFixedPriority(touches_, kPriority);
    keyboard_ = EventListenerKeyboard::create();
    keyboard_->onKeyReleased = [this](KeyCode code, Event* e) {
        e->stopPropagation();  // the gate's keys, not the scene's under it
        if (deaf()) return;
        // press() and close() can take the gate off the scene; this reference keeps it alive until
        // the handler returns.
        RefPtr<Node> keep(this);
        int c = static_cast<int>(code);
        if (c >= int(KeyCode::DIGIT_0) && c <= int(KeyCode::DIGIT_9)) press(c - int(KeyCode::DIGIT_0));
        else if (code == KeyCode::BACK) close("closed");
    };
    dispatcher->addEventListenerWithFixedPriority(keyboard_, kPriority);
    return true;
}

ParentalGate::~ParentalGate() {
    // Another gate may already be up by the time this one is destroyed, for instance one shown by
    // onPass, and its entry must stay.
    if (memory().current == this) memory().current = nullptr;
}

// The microsecond of slack lets a frame that lands on the half second count as past it despite
// rounding.
bool ParentalGate::deaf() const { return now() < shownAt_ + kDeafTime - 1e-6; }

void ParentalGate::markDigits() {
    static const int kPlace[kDigits] = {100, 10, 1};
    for (int i = 0; i < kDigits; ++i) {
        // For 624 this picks 624 / 100 % 10 = 6, then 62 % 10 = 2, then 4. With a repeated digit,
        // as in 733, one key carries two markers.
        Sprite* key = keys_[number_ / kPlace[i] % 10];
        auto* marker = Node::create();
        marker->setName("gateDigit" + std::to_string(i + 1));
        marker->setContentSize(key->getContentSize());
        key->addChild(marker);
    }
}

void ParentalGate::touchEnded(Vec2 world) {
    if (done_) return;
    RefPtr<Node> keep(this);  // closing takes the gate off the scene mid-dispatch
    // The keys and the card are the gate's own children, so their boxes are in its coordinates and
    // the touch must be too.
    const Vec2 p = convertToNodeSpace(world);
    for (int d = 0; d < 10; ++d) {
        if (nodeops::hits(keys_[d], p)) return press(d);
    }
    // Beside the card: back to the game. On the card between the keys: a sparkle, nothing more.
    if (!nodeops::hits(card_, p)) close("closed");
    else sparkle_->at(p);
}

// typed_ counts the right digits so far and so selects the place to compare. The first wrong digit
// closes the gate at once. Callers hold a reference, because close() may drop the scene's.
void ParentalGate::press(int digit) {
    if (done_) return;
    static const int kPlace[kDigits] = {100, 10, 1};
    if (number_ / kPlace[typed_] % 10 != digit) return close("closed");
    slots_[typed_]->setString(std::to_string(digit));
    if (++typed_ < kDigits) return;
    // The callback is moved out and run last, when the gate is gone and current is cleared, so it
    // can show another gate.
    auto onPass = std::move(onPass_);
    close("passed");
    if (onPass) onPass();
}

void ParentalGate::close(const char* state) {
    if (done_) return;
    // Set before the removal below, so that onExit() does not report a second ending.
    done_ = true;
    const bool passed = std::string(state) == "passed";
    if (passed) {
        // The third miss in a row starts the rest and zeroes the count, so three new misses are
        // needed for the next one. A third miss at 200 s rests until 260 s.
        memory().misses = 0;
    } else if (++memory().misses >= kMissesBeforeRest) {
        memory().misses = 0;
        memory().restUntil = now() + kRestTime;
    }
    trace(state, purpose_, url_);
    detachListeners();
    if (memory().current == this) memory().current = nullptr;
    removeFromParent();
}

// The listeners have a fixed priority and are not tied to the node, and their callbacks hold a
// bare this, so they must go before the gate does. Nulling the pointers makes a second call
// harmless.
void ParentalGate::detachListeners() {
    auto* dispatcher = Context::getCurrent().getDirector().getEventDispatcher();
    if (touches_) dispatcher->removeEventListener(touches_);
    if (keyboard_) dispatcher->removeEventListener(keyboard_);
    touches_ = nullptr;
    keyboard_ = nullptr;
}

void ParentalGate::onExit() {
    // The scene went away under the gate: nothing happens, and it is no wrong answer.
    if (!done_) {
        // Ends as close() does, but without counting a miss or removing the node, which is already
        // leaving.
        done_ = true;
        trace("closed", purpose_, url_);
        detachListeners();
        if (memory().current == this) memory().current = nullptr;
    }
    Node::onExit();
}
