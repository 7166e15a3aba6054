#include "engine/base/MainQueue.h"

#include <algorithm>

namespace tw {

void MainQueue::post(std::function<void()> fn, uint64_t order) {
    std::lock_guard<std::mutex> lk(mu_);
    items_.push_back(Item{std::move(fn), order});
}

namespace {
// Puts the ordered items of a batch in order among the places they hold.
template <class Item>
void orderNumbered(std::vector<Item>& batch) {
    std::vector<size_t> places;
    for (size_t i = 0; i < batch.size(); ++i)
        if (batch[i].order != 0) places.push_back(i);
    if (places.size() < 2) return;
    std::vector<Item> numbered;
    numbered.reserve(places.size());
    for (size_t i : places) numbered.push_back(std::move(batch[i]));
    std::stable_sort(numbered.begin(), numbered.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (size_t k = 0; k < places.size(); ++k) batch[places[k]] = std::move(numbered[k]);
}
} // namespace

void MainQueue::drain() {
    std::vector<Item> batch;
    {
        std::lock_guard<std::mutex> lk(mu_);
        batch.swap(items_);
    }
    orderNumbered(batch);
    delivered_ += batch.size();
    for (auto& item : batch) item.fn();
}

size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lk(mu_);
    return items_.size();
}

void MainQueue::clear() {
    std::vector<Item> dropped;
    {
        std::lock_guard<std::mutex> lk(mu_);
        dropped.swap(items_);
    }
    // Destroyed outside the lock: an item may hold something whose end takes a lock of
    // its own, one that a thread posting here may hold.
}

} // namespace tw
