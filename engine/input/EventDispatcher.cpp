/*
 * Keeps the registered input listeners and hands touches, keys, wheel scrolls and accelerations to
 * them. Adding or removing a listener moves a version number, and the next dispatch sees from it
 * that order() must sort again through computeOrder(). A dispatch then copies that order into
 * buffers kept for its depth, takes references to the listeners and nodes in it, and asks hears()
 * before it calls a handler. While depth_ is above zero the main list keeps its entries: additions
 * collect in pending_, removals clear a flag, and flushPending() settles both once the outermost
 * dispatch has ended.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <string>
#include <cstdint>

#include "engine/base/Misuse.h"

namespace tw {

namespace {

// Reports a listener that is registered already; true when it is.
bool reportRegistered(const ListenerNodes& nodes, const char* where, const EventListener* l, const Node* node) {
    if (!l->registered) return false;
    // Fixed-priority callers pass a null node, so a second node can be reported for a scene-graph
    // call alone.
    if (node && l->node && l->node != node)
        misuse(where, "a listener on %s added to a second node, %s", nodes.describe(l->node).c_str(),
               nodes.describe(node).c_str());
    else if (l->node)
        misuse(where, "a listener on %s added again", nodes.describe(l->node).c_str());
    else
        misuse(where, "a listener of fixed priority %d added again", l->fixedPriority);
    return true;
}

} // namespace

// Holds the dispatch mark for one dispatch, and lets the listeners added meanwhile in
// when it ends, however it ends (a handler may throw).
class EventDispatcher::Dispatching {
public:
    explicit Dispatching(EventDispatcher& d) : d_(d) { ++d_.depth_; }
    ~Dispatching() {
        // Let go of what this dispatch held; the buffers stay for the next one.
        d_.hold().keep.clear();
        // The clearing above needs the old count, since hold() picks its buffers by depth_ - 1;
        // flushPending() below needs the lowered one, since it returns at once while a dispatch is
        // still counted.
        --d_.depth_;
        d_.flushPending();
    }
    Dispatching(const Dispatching&) = delete;
    Dispatching& operator=(const Dispatching&) = delete;

private:
    EventDispatcher& d_;
};

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    constexpr const char* where = "EventDispatcher::addEventListenerWithSceneGraphPriority";
    // The tests run left to right: null arguments return without a report, and the thread is
    // checked before the listener's own fields are read.
    if (!l || !node || !checkMainThread(where) || reportRegistered(nodes_, where, l, node)) return;
    l->node = node;
    l->fixedPriority = 0;
    add(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    constexpr const char* where = "EventDispatcher::addEventListenerWithFixedPriority";
    if (!l || !checkMainThread(where) || reportRegistered(nodes_, where, l, nullptr)) return;
    if (priority == 0) {
        // 0 is the place of listeners tied to nodes.
        misuse(where, "a fixed priority of 0 (use a node's listener, or a priority above or below 0)");
        return;
    }
    // A listener that was tied to a node earlier must lose that tie, or
    // removeEventListenersForTarget() for the old node would still take it out.
    l->node = nullptr;
    l->fixedPriority = priority;
    add(l);
}

// The flag is set at once, even for a listener that has to wait in pending_, so a second addition
// within the same dispatch is already refused. Waiting there is what lets hears() tell a newcomer
// from a listener that was present when the event began.
void EventDispatcher::add(EventListener* l) {
    l->registered = true;
    ++listenersVersion_;
    if (depth_ > 0) pending_.emplace_back(l);
    else listeners_.emplace_back(l);
}

bool EventDispatcher::isPending(const EventListener* l) const {
    return std::any_of(pending_.begin(), pending_.end(), [l](const RefPtr<EventListener>& p) { return p.get() == l; });
}

void EventDispatcher::flushPending() {
    // When a nested dispatch ends, the outer one still counts: depth_ goes from 2 to 1 and nothing
    // is merged until it reaches 0.
    if (depth_ > 0) return;
    // A listener removed and added again during one dispatch is in both lists: it keeps
    // the place of its new addition, once.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [this](const RefPtr<EventListener>& l) { return !l->registered || isPending(l.get()); }),
                     listeners_.end());
    // computeOrder() reads listeners_ alone, so an order worked out during the dispatch lacks the
    // pending listeners and must count as stale once they move over.
    if (!pending_.empty()) ++listenersVersion_;
    for (auto& l : pending_) {
        // A listener added, removed and added again in one dispatch stands in pending_ twice. The
        // first entry moves it over and the second finds it listed. One that was added and then
        // removed fails the flag test and is dropped here.
        bool listed = std::any_of(listeners_.begin(), listeners_.end(),
                                  [&](const RefPtr<EventListener>& o) { return o.get() == l.get(); });
        if (l->registered && !listed) listeners_.push_back(l);
    }
    pending_.clear();
}

void EventDispatcher::removeEventListener(EventListener* l) {
    if (!l || !l->registered || !checkMainThread("EventDispatcher::removeEventListener")) return;
    l->registered = false;
    ++listenersVersion_;
    // Outside a dispatch this gives up the list's reference, which may be the last one, so the
    // listener must not be touched after it.
    if (depth_ == 0) flushPending();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list)
            if (l->node == node && l->registered) {
                // Marking instead of erasing keeps the vectors intact while these loops walk them;
                // flushPending() does the erasing.
                l->registered = false;
                ++listenersVersion_;
            }
    if (depth_ == 0) flushPending();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list) l->registered = false;
    ++listenersVersion_;
    if (depth_ == 0) flushPending();
}

size_t EventDispatcher::listenerCount() const {
    size_t n = 0;
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list) n += l->registered ? 1 : 0;
    return n;
}

// Asked right before each handler and not once per event, because an earlier handler of the same
// event may have removed or disabled this listener or taken its node out of the running scene.
bool EventDispatcher::hears(EventListener* l) const {
    if (!l->registered || !l->isEnabled()) return false;
    // Added (again) during this dispatch: it hears from the next event on.
    if (!pending_.empty() && isPending(l)) return false;
    if (l->fixedPriority == 0) return l->node && nodes_.isRunning(l->node);
    return true;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) { return order(type); }

// Returns the kept list itself, which a handler can cause to be refilled by adding a listener or
// changing the scene. Callers that run handlers therefore copy it first.
const std::vector<EventListener*>& EventDispatcher::order(EventListener::Type type) {
    // The type's value is the index, so kTypes must grow when EventListener::Type does.
    Order& o = orders_[static_cast<size_t>(type)];
    const uint64_t graph = nodes_.graphVersion();
    const Node* scene = nodes_.runningScene();
    if (!o.valid || o.graph != graph || o.listeners != listenersVersion_ || o.scene != scene) {
        computeOrder(type, o.list);
        o.valid = true;
        o.graph = graph;
        o.listeners = listenersVersion_;
        o.scene = scene;
    }
    return o.list;
}

// By fixed priority, ties in order of addition: a sort by (priority, place), as
// std::stable_sort would take a buffer each time.
void EventDispatcher::sortByPriority(std::vector<EventListener*>& list) {
    // Priorities 5, 2, 5 give the keys (5,0), (2,1), (5,2), which sort to (2,1), (5,0), (5,2): the
    // listener with 2 comes first, and the two with 5 keep their order of addition.
    keys_.clear();
    for (size_t i = 0; i < list.size(); ++i) keys_.emplace_back(list[i]->fixedPriority, i);
    std::sort(keys_.begin(), keys_.end());
    // The list is overwritten in place while the keys still refer to old positions, so the old
    // arrangement is read from a copy.
    scratch_.assign(list.begin(), list.end());
    for (size_t i = 0; i < keys_.size(); ++i) list[i] = scratch_[keys_[i].second];
}

void EventDispatcher::computeOrder(EventListener::Type type, std::vector<EventListener*>& out) {
    neg_.clear();
    graph_.clear();
    pos_.clear();
    for (auto& l : listeners_) {
        if (l->getType() != type || !l->registered) continue;
        if (l->fixedPriority < 0) neg_.push_back(l.get());
        else if (l->fixedPriority > 0) pos_.push_back(l.get());
        else graph_.push_back(l.get());
    }
    sortByPriority(neg_);
    sortByPriority(pos_);
    if (!graph_.empty()) {
        // Draw order of the running scene: global z first, then tree order.
        drawOrder_.clear();
        drawZ_.clear();
        rank_.clear();
        nodes_.collectInDrawOrder(drawOrder_, drawZ_);
        if (!drawOrder_.empty()) {
            byZ_.resize(drawOrder_.size());
            for (size_t i = 0; i < byZ_.size(); ++i) byZ_[i] = i;
            // Sorts positions, not nodes, so that equal z values fall back to the collected order.
            // With z values 0, 1, 0 the positions become 0, 2, 1: the middle node gets the highest
            // rank, 2, and counts as top-most.
            std::sort(byZ_.begin(), byZ_.end(), [&](size_t a, size_t b) {
                return drawZ_[a] != drawZ_[b] ? drawZ_[a] < drawZ_[b] : a < b;
            });
            for (size_t r = 0; r < byZ_.size(); ++r) rank_.emplace_back(drawOrder_[byZ_[r]], r);
            // Sorted by node pointer, for the binary search below; the rank is just carried along.
            std::sort(rank_.begin(), rank_.end());
        }
        // Top-most first; a node outside the running scene goes last.
        keys_.clear();
        for (size_t i = 0; i < graph_.size(); ++i) {
            auto it = std::lower_bound(rank_.begin(), rank_.end(), std::pair<const Node*, size_t>(graph_[i]->node, 0));
            const long rank = it != rank_.end() && it->first == graph_[i]->node ? static_cast<long>(it->second) : -1;
            // Negating the rank turns the ascending sort into top-most first. Ranks 0 and 2 become
            // 0 and -2, and a node that was not found has -1, which becomes 1 and so lands behind
            // both. Listeners on the same node share a key and keep their order of addition
            // through the index.
            keys_.emplace_back(-rank, i);
        }
        std::sort(keys_.begin(), keys_.end());
        // Appended behind the sorted negative priorities, so neg_ now holds the first two groups
        // in their final order.
        for (auto& [k, i] : keys_) neg_.push_back(graph_[i]);
    }
    out.clear();
    out.insert(out.end(), neg_.begin(), neg_.end());
    out.insert(out.end(), pos_.begin(), pos_.end());
}

// Must be called with a dispatch counted, as depth 1 uses entry 0. Each set is allocated on its
// own, so a reference to it stays good when a nested dispatch makes held_ grow.
EventDispatcher::Held& EventDispatcher::hold() {
    const size_t at = static_cast<size_t>(depth_ - 1);
    while (held_.size() <= at) held_.push_back(std::make_unique<Held>());
    return *held_[at];
}

// Holds every listener of the list (and its node) for the whole dispatch: a handler may
// remove them, replace the scene, or remove its own node.
void EventDispatcher::holdAll(Held& h, const std::vector<EventListener*>& list) {
    for (auto* l : list) {
        h.keep.emplace_back(l);
        if (l->node) h.keep.emplace_back(nodes_.asRef(l->node));
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch* touch) {
    const size_t at = static_cast<size_t>(oneTouchDepth_);
    while (oneTouch_.size() <= at) oneTouch_.push_back(std::make_unique<std::vector<Touch*>>());
    std::vector<Touch*>& one = *oneTouch_[at];
    one.assign(1, touch);
    // Raised before dispatching, so a handler that sends another touch gets the next buffer and
    // does not overwrite the list being walked here. Leave lowers it again even when a handler
    // throws.
    ++oneTouchDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{oneTouchDepth_};
    dispatchTouches(phase, one);
}

// Lets go of the claims on `t`: its finger has lifted, or a finger of the same id came down
// again, which leaves any old claim on that id without an end to wait for.
void EventDispatcher::dropClaims(const Touch* t, bool sameIdToo) {
    for (auto* list : {&listeners_, &pending_})
        for (auto& base : *list) {
            if (base->getType() != EventListener::Type::TouchOneByOne) continue;
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(base.get())->claimed;
            std::erase_if(claimed, [&](const RefPtr<Touch>& c) {
                return c.get() == t || (sameIdToo && c->getID() == t->getID());
            });
        }
}

void EventDispatcher::cancelClaimedTouches() {
    Dispatching dispatching(*this);
    auto single = orderedListeners(EventListener::Type::TouchOneByOne);
    std::vector<RefPtr<Ref>> keep(single.begin(), single.end());
    Event event(Event::Type::Touch);
    for (EventListener* base : single) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        std::vector<RefPtr<Touch>> held;
        // The claims are taken away before a handler runs, so a nested cancel does not announce
        // the same touch twice, and the local list keeps the touches alive during the calls. A
        // listener that hears nothing loses its claims too, just without a call.
        held.swap(l->claimed);
        for (auto& t : held)
            if (hears(l) && l->onTouchCancelled) l->onTouchCancelled(t.get(), &event);
    }
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    if (!enabled_) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            for (Touch* t : touches) dropClaims(t, false);
        return;
    }
    Dispatching dispatching(*this);
    // Copies of the order, held for the whole dispatch.
    Held& held = hold();
    auto& single = held.single;
    auto& multi = held.multi;
    auto& rest = held.rest;
    single = order(EventListener::Type::TouchOneByOne);
    multi = order(EventListener::Type::TouchAllAtOnce);
    holdAll(held, single);
    holdAll(held, multi);
    rest.clear();

    Event event(Event::Type::Touch);
    for (Touch* t : touches) {
        RefPtr<Touch> holdTouch(t);
        if (phase == TouchPhase::Began) dropClaims(t, true);
        bool swallowed = false;
        for (EventListener* base : single) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (phase == TouchPhase::Began) {
                if (!hears(l) || !l->onTouchBegan) continue;
                bool claim = l->onTouchBegan(t, &event);
                // The handler may have removed its own listener; then its answer counts neither as
                // a claim nor as a swallow.
                if (claim && l->registered) {
                    // One touch at a time: a listener that still holds a finger answers
                    // this one but does not follow it.
                    if (l->claimed.empty()) l->claimed.emplace_back(t);
                    if (l->isSwallowTouches()) swallowed = true;
                }
            } else {
                auto it = std::find_if(l->claimed.begin(), l->claimed.end(),
                                       [t](const RefPtr<Touch>& c) { return c.get() == t; });
                if (it == l->claimed.end()) continue;
                bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
                // Let go before the handler and whether or not the listener hears, so it is free
                // for a new finger even from inside its own handler. The iterator must not be used
                // after this.
                if (ending) l->claimed.erase(it);
                if (hears(l)) {
                    if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(t, &event);
                    if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(t, &event);
                    if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(t, &event);
                }
                // Follows the claim and not hears(): a touch held by a swallowing listener that
                // was disabled meanwhile still stops here.
                if (l->isSwallowTouches()) swallowed = true;
            }
            if (swallowed) break;
        }
        // A touch that was claimed but not swallowed comes here as well. Of two touches with the
        // first one swallowed, the multi-touch listeners get one call with a list of one.
        if (!swallowed) rest.push_back(t);
    }
    if (!rest.empty()) {
        for (EventListener* base : multi) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (!hears(l)) continue;
            auto& fn = phase == TouchPhase::Began   ? l->onTouchesBegan
                       : phase == TouchPhase::Moved ? l->onTouchesMoved
                       : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                    : l->onTouchesCancelled;
            // Stopping the event has no effect on touches; swallowing is what holds them back.
            if (fn) fn(rest, &event);
        }
    }
}

// Keys and the wheel: every listener of the type in dispatch order, each held for the
// dispatch, until one stops the event.
template <class Listener, class Call>
void EventDispatcher::dispatchUntilStopped(EventListener::Type type, Event::Type eventType, Call call) {
    if (!enabled_) return;
    Dispatching dispatching(*this);
    Held& held = hold();
    auto& list = held.single;
    list = order(type);
    holdAll(held, list);
    Event event(eventType);
    for (EventListener* base : list) {
        if (!hears(base)) continue;
        call(static_cast<Listener*>(base), &event);
        // A listener skipped above, or one without a handler for this event, cannot stop it, so
        // the event passes on to the next.
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    dispatchUntilStopped<EventListenerKeyboard>(EventListener::Type::Keyboard, Event::Type::Keyboard,
                                                [&](EventListenerKeyboard* l, Event* e) {
                                                    auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
                                                    if (fn) fn(code, e);
                                                });
}

void EventDispatcher::dispatchWheel(Vec2 at, float dy) {
    dispatchUntilStopped<EventListenerMouseWheel>(EventListener::Type::MouseWheel, Event::Type::Mouse,
                                                  [&](EventListenerMouseWheel* l, Event* e) {
                                                      if (l->onScroll) l->onScroll(at, dy, e);
                                                  });
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acc) {
    if (!enabled_) return;
    Dispatching dispatching(*this);
    Held& held = hold();
    auto& list = held.single;
    list = order(EventListener::Type::Acceleration);
    holdAll(held, list);
    Event event(Event::Type::Acceleration);
    // One copy serves the whole round: a change a handler makes through the pointer is seen by the
    // listeners after it, but not by the caller. Unlike keys and the wheel, the round goes on even
    // if the event is stopped.
    Acceleration a = acc;
    for (EventListener* base : list) {
        auto* l = static_cast<EventListenerAcceleration*>(base);
        if (hears(l) && l->onAcceleration) l->onAcceleration(&a, &event);
    }
}

} // namespace tw
