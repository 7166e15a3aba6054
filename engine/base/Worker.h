#pragma once
#include <functional>

namespace tw {

class MainQueue;

// A thread for work that must not hold up a frame (writing the settings file, encoding a
// photo). Jobs run one after another, in the order they were handed over; each returns an
// answer, which runs on the main thread through the main queue. A job works on copies it
// was given and logs nothing: its answer logs, on the main thread, where the trace is.
//
// Jobs are counted from the hand-over until their answer has run, as network transfers
// are (engine/net/InFlight.h), and their answers take their place in the main queue in the
// same order of asking. A scripted session waits before each frame until every job has its
// answer queued, so an answer lands in the frame after its hand-over on a fast machine or
// a loaded one, and a session replays frame for frame. A window waits for nothing: there an
// answer comes with the first frame after the job is done.
//
// The browser build has no threads: there a job runs at once, on the main thread, and its
// answer still comes with the next frame, as on the desktop.
class Worker {
public:
    using Answer = std::function<void()>;
    using Job = std::function<Answer()>;

    // Answers go to `answers`, which must outlive the worker.
    explicit Worker(MainQueue& answers);
    // Runs what was handed over first; answers still queued then run, or are dropped,
    // with the main queue.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void post(Job job);
    // Blocks until every job handed over so far has run (their answers may still be
    // waiting in the main queue).
    void waitIdle();

private:
    struct State;
    MainQueue& answers_;
    State* state_;
    State* ours();
    static void loop(State* s);
};

// Jobs handed over whose answers have not run yet, and how many of those answers are
// already queued, read together: when the two are equal the next frame takes them all.
struct WorkCounts {
    int inFlight = 0;
    int answered = 0;
};
WorkCounts workInFlight();

// Blocks until every job in flight has its answer queued, for at most `seconds` of real
// time; false when that ran out first. Tests and benchmarks call it between frames to
// play them as a scripted session does.
bool waitForWorkAnswers(double seconds);

} // namespace tw
