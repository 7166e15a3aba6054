#include "engine/base/Worker.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/base/MainQueue.h"

namespace tw {

namespace {

// One lock for the counts and the post of an answer, taken before the main queue's own
// and never while holding it.
std::mutex g_mu;
std::condition_variable g_changed;
WorkCounts g_counts;

// Counts one job from its hand-over until its answer has run (or was dropped).
class WorkToken {
public:
    explicit WorkToken(MainQueue& answers) : answers_(answers), asked_(answers.takeNumber()) {
        std::lock_guard<std::mutex> lk(g_mu);
        ++g_counts.inFlight;
    }
    ~WorkToken() {
        std::lock_guard<std::mutex> lk(g_mu);
        --g_counts.inFlight;
        if (answered_) --g_counts.answered;
        g_changed.notify_all();
    }
    WorkToken(const WorkToken&) = delete;
    WorkToken& operator=(const WorkToken&) = delete;

    // Queues the answer and counts it as answered in one step, so no reader sees it
    // answered before it is queued. Touches nothing of the token after the lock is let
    // go: the answer, which holds the token, may have run by then.
    void postAnswer(std::function<void()> answer) {
        std::lock_guard<std::mutex> lk(g_mu);
        if (!answered_) ++g_counts.answered;
        answered_ = true;
        answers_.post(std::move(answer), asked_);
        g_changed.notify_all();
    }

private:
    MainQueue& answers_;
    const uint64_t asked_;
    bool answered_ = false;
};

struct Item {
    Worker::Job job;
    std::shared_ptr<WorkToken> token;
};

// Runs the job, then hands its answer, which now holds the token, to the main queue.
void runItem(Item item) {
    Worker::Answer answer = item.job ? item.job() : Worker::Answer();
    item.job = nullptr;  // what the job held goes here, off the main thread
    WorkToken* token = item.token.get();
    token->postAnswer([answer = std::move(answer), hold = std::move(item.token)] {
        if (answer) answer();
    });
}

} // namespace

WorkCounts workInFlight() {
    std::lock_guard<std::mutex> lk(g_mu);
    return g_counts;
}

bool waitForWorkAnswers(double seconds) {
    std::unique_lock<std::mutex> lk(g_mu);
    return g_changed.wait_for(lk, std::chrono::duration<double>(seconds),
                              [] { return g_counts.answered == g_counts.inFlight; });
}

#ifdef __EMSCRIPTEN__

// No threads in a page: the job runs as it is handed over.
struct Worker::State {};

Worker::Worker(MainQueue& answers) : answers_(answers), state_(new State) {}
Worker::~Worker() { delete state_; }
Worker::State* Worker::ours() { return state_; }

void Worker::post(Job job) { runItem(Item{std::move(job), std::make_shared<WorkToken>(answers_)}); }

void Worker::waitIdle() {}

#else

struct Worker::State {
    std::mutex mu;
    std::condition_variable work;  // a job to run, or the end
    std::condition_variable idle;  // nothing left to run
    std::deque<Item> jobs;
    bool busy = false;
    bool stop = false;
    std::thread thread;  // started with the first job
    pid_t process = ::getpid();
};

Worker::Worker(MainQueue& answers) : answers_(answers), state_(new State) {}

Worker::~Worker() {
    if (state_->process != ::getpid()) return;  // a forked child: the thread is the parent's
    {
        std::lock_guard<std::mutex> lk(state_->mu);
        state_->stop = true;
    }
    state_->work.notify_all();
    if (state_->thread.joinable()) state_->thread.join();
    delete state_;
}

// A child made by fork() has none of its parent's threads, and the parent's lock may have
// been held at the fork: the child leaves that state alone and starts afresh.
Worker::State* Worker::ours() {
    if (state_->process != ::getpid()) state_ = new State;
    return state_;
}

void Worker::post(Job job) {
    State* s = ours();
    {
        std::lock_guard<std::mutex> lk(s->mu);
        s->jobs.push_back(Item{std::move(job), std::make_shared<WorkToken>(answers_)});
        if (!s->thread.joinable()) s->thread = std::thread(&Worker::loop, s);
    }
    s->work.notify_one();
}

void Worker::waitIdle() {
    State* s = ours();
    std::unique_lock<std::mutex> lk(s->mu);
    s->idle.wait(lk, [s] { return s->jobs.empty() && !s->busy; });
}

void Worker::loop(State* s) {
    std::unique_lock<std::mutex> lk(s->mu);
    for (;;) {
        s->work.wait(lk, [s] { return s->stop || !s->jobs.empty(); });
        if (s->jobs.empty()) return;  // stopped, and everything handed over has run
        Item item = std::move(s->jobs.front());
        s->jobs.pop_front();
        s->busy = true;
        lk.unlock();
        runItem(std::move(item));
        lk.lock();
        s->busy = false;
        if (s->jobs.empty()) s->idle.notify_all();
    }
}

#endif

} // namespace tw
