#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/ListenerNodes.h"

namespace tw {

class Node;

// Delivers input to listeners.
//
// Order for every event: fixed negative priorities (lowest first), then listeners tied
// to nodes, top-most node first (reverse draw order), then fixed positive priorities.
// A single-touch listener that returns true from onTouchBegan claims the touch and gets
// its moves and end; if it also swallows, the touch goes no further. Touches nobody
// swallowed reach the multi-touch listeners.
//
// A single-touch listener claims one touch at a time. While it holds one, a second finger
// (or a resting palm) is still offered to it (onTouchBegan: a tap on a button answers),
// but its claim is not taken: the listener hears none of that finger's moves or its lift,
// and the first finger keeps the listener until it lifts. A swallowing listener still
// stops the second finger's touch there. A listener that would rather follow the newcomer
// lets go of the touch it holds from inside onTouchBegan (yieldHeldTouch()), and its claim
// is then taken. A touch that ends while the dispatcher is disabled (a scene transition)
// still lets go of its listener, so no listener waits for a lift nobody delivers.
// cancelClaimedTouches() ends every claim at once, as a popup or dialog does when it opens:
// each holder hears onTouchCancelled, and the finger's later moves and lift reach no
// single-touch listener.
//
// Adding a listener while dispatching takes effect after the dispatch; removing one
// takes effect at once (it hears nothing more, not even later in the same event). A
// listener removed and added again during one dispatch is registered once, from the next
// event on.
//
// Mistakes are refused and reported (see engine/base/Misuse.h): a fixed priority of 0, a
// listener added while it is registered (again, or to a second node), a call from a
// thread other than the main one. A handler that throws leaves the dispatcher usable.
class EventDispatcher {
public:
    // `nodes` answers for the nodes listeners are tied to, and outlives the dispatcher.
    explicit EventDispatcher(ListenerNodes& nodes) : nodes_(nodes) {}
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // The listeners tied to `node` (not to its children).
    void removeEventListenersForTarget(Node* node);
    // Every listener, the engine's own (menus, web views) included.
    void removeAllEventListeners();
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    size_t listenerCount() const;

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);
    void cancelClaimedTouches();
    // One finger's event, as dispatchTouches of a list of one held in a kept buffer.
    void dispatchTouch(TouchPhase phase, Touch* touch);
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchWheel(Vec2 at, float dy);
    void dispatchAcceleration(const Acceleration& acc);

    // Listeners in dispatch order for one type (tests and the driver use this). The order
    // is worked out again only after the scene graph (ListenerNodes::graphVersion), the
    // running scene or the listeners changed, into buffers kept from one change to the next, so a
    // dispatch between changes (every move of a drag) allocates nothing.
    std::vector<EventListener*> orderedListeners(EventListener::Type type);

private:
    class Dispatching;
    // What one dispatch holds while it runs: its copies of the order and a reference to
    // each listener and its node. One set per depth of nested dispatch, kept for the next.
    struct Held {
        std::vector<EventListener*> single, multi;
        std::vector<RefPtr<Ref>> keep;
        std::vector<Touch*> rest;
    };
    struct Order {
        bool valid = false;
        uint64_t graph = 0, listeners = 0;
        const Node* scene = nullptr;
        std::vector<EventListener*> list;
    };
    static constexpr size_t kTypes = 6;  // EventListener::Type's values
    const std::vector<EventListener*>& order(EventListener::Type type);
    void computeOrder(EventListener::Type type, std::vector<EventListener*>& out);
    void sortByPriority(std::vector<EventListener*>& list);
    Held& hold();
    void holdAll(Held& h, const std::vector<EventListener*>& list);
    void add(EventListener* l);
    void flushPending();
    bool isPending(const EventListener* l) const;
    bool hears(EventListener* l) const;
    void dropClaims(const Touch* t, bool sameIdToo);
    template <class Listener, class Call>
    void dispatchUntilStopped(EventListener::Type type, Event::Type eventType, Call call);

    ListenerNodes& nodes_;
    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<RefPtr<EventListener>> pending_;
    uint64_t listenersVersion_ = 0;  // counts changes of who is registered
    Order orders_[kTypes];
    // Buffers of computeOrder.
    std::vector<Node*> drawOrder_;
    std::vector<float> drawZ_;
    std::vector<size_t> byZ_;
    std::vector<std::pair<const Node*, size_t>> rank_;
    std::vector<std::pair<long, size_t>> keys_;
    std::vector<EventListener*> neg_, graph_, pos_, scratch_;
    std::vector<std::unique_ptr<Held>> held_;
    std::vector<std::unique_ptr<std::vector<Touch*>>> oneTouch_;  // per depth, for dispatchTouch
    int oneTouchDepth_ = 0;
    int depth_ = 0;
    bool enabled_ = true;
};

} // namespace tw
