#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/base/Misuse.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tw {

namespace {

// Reports a listener that is registered already; true when it is.
bool reportRegistered(const char* where, const EventListener* l, const Node* node) {
    if (!l->registered) return false;
    if (node && l->node && l->node != node)
        misuse(where, "a listener on %s added to a second node, %s", describe(l->node).c_str(),
               describe(node).c_str());
    else if (l->node)
        misuse(where, "a listener on %s added again", describe(l->node).c_str());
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
    if (!l || !node || !checkMainThread(where) || reportRegistered(where, l, node)) return;
    l->node = node;
    l->fixedPriority = 0;
    add(l);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    constexpr const char* where = "EventDispatcher::addEventListenerWithFixedPriority";
    if (!l || !checkMainThread(where) || reportRegistered(where, l, nullptr)) return;
    if (priority == 0) {
        // 0 is the place of listeners tied to nodes.
        misuse(where, "a fixed priority of 0 (use a node's listener, or a priority above or below 0)");
        return;
    }
    l->node = nullptr;
    l->fixedPriority = priority;
    add(l);
}

void EventDispatcher::add(EventListener* l) {
    l->registered = true;
    if (depth_ > 0) pending_.emplace_back(l);
    else listeners_.emplace_back(l);
}

bool EventDispatcher::isPending(const EventListener* l) const {
    return std::any_of(pending_.begin(), pending_.end(), [l](const RefPtr<EventListener>& p) { return p.get() == l; });
}

void EventDispatcher::flushPending() {
    if (depth_ > 0) return;
    // A listener removed and added again during one dispatch is in both lists: it keeps
    // the place of its new addition, once.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [this](const RefPtr<EventListener>& l) { return !l->registered || isPending(l.get()); }),
                     listeners_.end());
    for (auto& l : pending_) {
        bool listed = std::any_of(listeners_.begin(), listeners_.end(),
                                  [&](const RefPtr<EventListener>& o) { return o.get() == l.get(); });
        if (l->registered && !listed) listeners_.push_back(l);
    }
    pending_.clear();
}

void EventDispatcher::removeEventListener(EventListener* l) {
    if (!l || !l->registered || !checkMainThread("EventDispatcher::removeEventListener")) return;
    l->registered = false;
    if (depth_ == 0) flushPending();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list)
            if (l->node == node) l->registered = false;
    if (recursive)
        for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
    if (depth_ == 0) flushPending();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list) l->registered = false;
    if (depth_ == 0) flushPending();
}

size_t EventDispatcher::listenerCount() const {
    size_t n = 0;
    for (auto* list : {&listeners_, &pending_})
        for (auto& l : *list) n += l->registered ? 1 : 0;
    return n;
}

bool EventDispatcher::hears(EventListener* l) const {
    if (!l->registered || !l->isEnabled()) return false;
    // Added (again) during this dispatch: it hears from the next event on.
    if (!pending_.empty() && isPending(l)) return false;
    if (l->fixedPriority == 0) return l->node && l->node->isRunning();
    return true;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) {
    std::vector<EventListener*> neg, graph, pos;
    for (auto& l : listeners_) {
        if (l->getType() != type || !l->registered) continue;
        if (l->fixedPriority < 0) neg.push_back(l.get());
        else if (l->fixedPriority > 0) pos.push_back(l.get());
        else graph.push_back(l.get());
    }
    auto byPrio = [](EventListener* a, EventListener* b) { return a->fixedPriority < b->fixedPriority; };
    std::stable_sort(neg.begin(), neg.end(), byPrio);
    std::stable_sort(pos.begin(), pos.end(), byPrio);
    if (!graph.empty()) {
        // Draw order of the running scene: global z first, then tree order.
        std::unordered_map<const Node*, size_t> rank;
        if (Scene* s = Director::getInstance()->getRunningScene()) {
            std::vector<Node*> nodes;
            std::vector<float> zs;
            s->collectInDrawOrder(nodes, 0, zs);
            std::vector<size_t> idx(nodes.size());
            for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
            std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return zs[a] < zs[b]; });
            for (size_t r = 0; r < idx.size(); ++r) rank[nodes[idx[r]]] = r;
        }
        auto rankOf = [&](EventListener* l) -> long {
            auto it = rank.find(l->node);
            return it == rank.end() ? -1 : static_cast<long>(it->second);
        };
        std::stable_sort(graph.begin(), graph.end(),
                         [&](EventListener* a, EventListener* b) { return rankOf(a) > rankOf(b); });
    }
    std::vector<EventListener*> out;
    out.reserve(neg.size() + graph.size() + pos.size());
    out.insert(out.end(), neg.begin(), neg.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), pos.begin(), pos.end());
    return out;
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
    // Hold every listener (and its node) for the whole dispatch: a handler may remove
    // them, replace the scene, or remove its own node.
    auto single = orderedListeners(EventListener::Type::TouchOneByOne);
    auto multi = orderedListeners(EventListener::Type::TouchAllAtOnce);
    std::vector<RefPtr<Ref>> keep;
    for (auto* l : single) { keep.emplace_back(l); if (l->node) keep.emplace_back(l->node); }
    for (auto* l : multi) { keep.emplace_back(l); if (l->node) keep.emplace_back(l->node); }

    Event event(Event::Type::Touch);
    std::vector<Touch*> rest;
    for (Touch* t : touches) {
        RefPtr<Touch> holdTouch(t);
        if (phase == TouchPhase::Began) dropClaims(t, true);
        bool swallowed = false;
        for (EventListener* base : single) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (phase == TouchPhase::Began) {
                if (!hears(l) || !l->onTouchBegan) continue;
                bool claim = l->onTouchBegan(t, &event);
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
                if (ending) l->claimed.erase(it);
                if (hears(l)) {
                    if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(t, &event);
                    if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(t, &event);
                    if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(t, &event);
                }
                if (l->isSwallowTouches()) swallowed = true;
            }
            if (swallowed) break;
        }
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
    auto list = orderedListeners(type);
    std::vector<RefPtr<Ref>> keep;
    for (auto* l : list) { keep.emplace_back(l); if (l->node) keep.emplace_back(l->node); }
    Event event(eventType);
    for (EventListener* base : list) {
        if (!hears(base)) continue;
        call(static_cast<Listener*>(base), &event);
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
    auto list = orderedListeners(EventListener::Type::Acceleration);
    std::vector<RefPtr<Ref>> keep(list.begin(), list.end());
    Event event(Event::Type::Acceleration);
    Acceleration a = acc;
    for (EventListener* base : list) {
        auto* l = static_cast<EventListenerAcceleration*>(base);
        if (hears(l) && l->onAcceleration) l->onAcceleration(&a, &event);
    }
}

} // namespace tw
