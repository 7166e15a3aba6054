#include "engine/base/MainQueue.h"

namespace tw {

MainQueue& MainQueue::instance() {
    static MainQueue q;
    return q;
}

void MainQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lk(mu_);
    items_.push_back(std::move(fn));
}

void MainQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lk(mu_);
        batch.swap(items_);
    }
    delivered_ += batch.size();
    for (auto& fn : batch) fn();
}

size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lk(mu_);
    return items_.size();
}

void MainQueue::clear() {
    std::lock_guard<std::mutex> lk(mu_);
    items_.clear();
}

} // namespace tw
