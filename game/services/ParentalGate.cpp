#include "game/services/ParentalGate.h"

#include <random>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/ColorRect.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/services/NodeOps.h"

using namespace tw;

namespace {

// The sums the card asks, in the order of their pictures "parentalGate/q<i>.png".
struct Question {
    int a, b;
};
constexpr Question kSums[ParentalGate::kQuestions] = {
    {7, 5}, {6, 3}, {8, 4}, {9, 2}, {5, 5}, {4, 7}, {3, 8}, {6, 6}, {9, 4}, {2, 7}, {8, 8}, {5, 9},
};
constexpr int kHighestAnswer = 20;  // answer pictures exist for 1..20

// Above every popup, banner and dialog of any scene, and first to hear every touch and key.
constexpr float kGlobalZ = 1000;
constexpr int kPriority = -1000000;

const Vec2 kCentre(480, 320);
const float kButtonX[3] = {330, 480, 630};
constexpr float kButtonY = 262;
constexpr float kQuestionY = 372;

std::mt19937& rng() {
    static std::mt19937 r(20261223u);
    return r;
}

ParentalGate* g_current = nullptr;

void trace(const char* state, const std::string& url) {
    Trace::instance().emit("gate", {{"state", state}, {"url", url}});
}

} // namespace

void ParentalGate::install(bool on) {
    if (on)
        UrlOpener::instance().setGate([](const std::string& url, std::function<void()> openIt) {
            if (!show(url, std::move(openIt))) tw::log("parental gate: link dropped, a gate is already up");
        });
    else
        UrlOpener::instance().setGate(nullptr);
}

void ParentalGate::setSeed(std::uint32_t seed) { rng().seed(seed); }

ParentalGate* ParentalGate::current() { return g_current; }

bool ParentalGate::show(const std::string& url, std::function<void()> openIt) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || g_current) return false;
    auto* gate = new ParentalGate();
    gate->autorelease();
    if (!gate->build(url, std::move(openIt))) return false;
    scene->addChild(gate);
    g_current = gate;
    trace("shown", url);
    return true;
}

bool ParentalGate::build(const std::string& url, std::function<void()> openIt) {
    if (!Node::init()) return false;
    url_ = url;
    openIt_ = std::move(openIt);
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
    puppy->setPosition(Vec2(222, 492));
    addChild(puppy);

    std::uniform_int_distribution<int> pick(0, kQuestions - 1);
    int q = pick(rng());
    sum_ = kSums[q].a + kSums[q].b;
    auto* question = Sprite::create("misc/parentalGate/q" + std::to_string(q) + ".png");
    question->setName("gateQuestion");
    question->setPosition(Vec2(480, kQuestionY));
    addChild(question);

    // Two wrong answers near the right one (so that a guess from the size of a number does
    // not help), all different, then shuffled into the three places.
    int wrong[2];
    std::uniform_int_distribution<int> offset(1, 3), sign(0, 1);
    for (int i = 0; i < 2; ++i) {
        int w;
        do {
            w = sum_ + (sign(rng()) ? 1 : -1) * offset(rng());
        } while (w < 1 || w > kHighestAnswer || w == sum_ || (i == 1 && w == wrong[0]));
        wrong[i] = w;
    }
    right_ = std::uniform_int_distribution<int>(0, 2)(rng());
    for (int slot = 0, w = 0; slot < 3; ++slot) {
        answers_[slot] = slot == right_ ? sum_ : wrong[w++];
        auto* b = Sprite::create("misc/parentalGate/n" + std::to_string(answers_[slot]) + ".png");
        b->setName(slot == right_ ? "gateRight" : w == 1 ? "gateWrong1" : "gateWrong2");
        b->setPosition(Vec2(kButtonX[slot], kButtonY));
        addChild(b);
        buttons_[slot] = b;
    }

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    touches_ = EventListenerTouchOneByOne::create();
    touches_->setSwallowTouches(true);
    touches_->onTouchBegan = [](Touch*, Event*) { return true; };  // every touch is the gate's
    touches_->onTouchEnded = [this](Touch* t, Event*) { answer(t->getLocation()); };
    dispatcher->addEventListenerWithFixedPriority(touches_, kPriority);
    keys_ = EventListenerKeyboard::create();
    keys_->onKeyReleased = [this](KeyCode code, Event* e) {
        e->stopPropagation();  // the back key closes the gate, not the scene under it
        RefPtr<Node> keep(this);
        if (code == KeyCode::BACK) close("closed");
    };
    dispatcher->addEventListenerWithFixedPriority(keys_, kPriority);
    return true;
}

ParentalGate::~ParentalGate() {
    if (g_current == this) g_current = nullptr;
}

void ParentalGate::answer(Vec2 world) {
    if (done_) return;
    RefPtr<Node> keep(this);  // closing takes the gate off the scene mid-dispatch
    for (int slot = 0; slot < 3; ++slot) {
        if (!nodeops::hits(buttons_[slot], convertToNodeSpace(world))) continue;
        if (slot != right_) return close("closed");
        auto openIt = std::move(openIt_);
        close("passed");
        if (openIt) openIt();
        return;
    }
    // Beside the card: back to the game. On the card between the buttons: nothing.
    if (!nodeops::hits(card_, convertToNodeSpace(world))) close("closed");
}

void ParentalGate::close(const char* state) {
    if (done_) return;
    done_ = true;
    trace(state, url_);
    detachListeners();
    if (g_current == this) g_current = nullptr;
    removeFromParent();
}

void ParentalGate::detachListeners() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (touches_) dispatcher->removeEventListener(touches_);
    if (keys_) dispatcher->removeEventListener(keys_);
    touches_ = nullptr;
    keys_ = nullptr;
}

void ParentalGate::onExit() {
    // The scene went away under the gate: nothing is opened.
    if (!done_) {
        done_ = true;
        trace("closed", url_);
        detachListeners();
        if (g_current == this) g_current = nullptr;
    }
    Node::onExit();
}
