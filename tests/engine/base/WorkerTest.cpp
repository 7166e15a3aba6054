// Workers: jobs run off the main thread, one after another; their answers run on the main
// thread, in the order they were asked for (transfers' answers included), and a scripted
// session takes each in the frame after its hand-over, however long the job took.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Worker.h"
#include "engine/scene/Director.h"
#include "engine/session/Script.h"
#include "engine/session/ScriptSession.h"
#include "tests/support/NetWait.h"

using namespace std::chrono_literals;
using tw::MainQueue;
using tw::Worker;

namespace {

// Runs `job` on the worker and notes `name` when its answer runs ('!' off the main thread).
void hand(Worker& w, std::string& ran, char name, std::function<void()> job = nullptr) {
    const auto mainThread = std::this_thread::get_id();
    w.post([&ran, name, job, mainThread]() -> Worker::Answer {
        if (job) job();
        return [&ran, name, mainThread] { ran += std::this_thread::get_id() == mainThread ? name : '!'; };
    });
}

TEST(Worker, AnswersRunOnTheMainThreadInTheOrderAskedWhoeverFinishedFirst) {
    MainQueue& queue = tw::Context::getCurrent().getMainQueue();
    Worker slowOne(queue), quickOne(queue);
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::string ran;

    hand(slowOne, ran, 'a', [released] { released.wait(); });
    // A transfer asked for in between: numbered in the same order of asking.
    const uint64_t transfer = queue.takeNumber();
    hand(quickOne, ran, 'b');
    hand(slowOne, ran, 'c');
    quickOne.waitIdle();
    queue.post([&] { ran += 'x'; }, transfer);
    EXPECT_EQ(tw::workInFlight().inFlight, 3);
    EXPECT_EQ(tw::workInFlight().answered, 1) << "b is done, a holds up c on its worker";
    EXPECT_FALSE(tw::waitForWorkAnswers(0.05));

    go.set_value();
    ASSERT_TRUE(tw::waitForWorkAnswers(60));
    EXPECT_EQ(tw::workInFlight().answered, 3);
    EXPECT_EQ(ran, "") << "nothing runs before the main thread takes it";
    queue.drain();
    EXPECT_EQ(ran, "axbc");
    EXPECT_EQ(tw::workInFlight().inFlight, 0);
}

// As a transfer's answer: a slow job still answers in the frame after its hand-over; one
// that takes longer than the settling wait is waited for once, said once, then not waited
// for until nothing is in flight.
TEST(Worker, AScriptedFrameTakesTheAnswerAfterItsHandOverButWaitsOnceForAStall) {
    tw::Context& ctx = tw::Context::getCurrent();
    auto* director = &ctx.getDirector();
    std::vector<std::string> logged;
    tw::setLogSink([&](const std::string& line) { logged.push_back(line); });
    struct Unsink {
        ~Unsink() { tw::setLogSink(nullptr); }
    } unsink;
    Worker w(ctx.getMainQueue());
    const uint64_t start = director->getTotalFrames();
    uint64_t answeredAt = 0;
    w.post([&]() -> Worker::Answer {
        std::this_thread::sleep_for(300ms);
        return [&] { answeredAt = director->getTotalFrames(); };
    });
    tw::ScriptSession(ctx, tw::parseScript("wait 0.5\n"), {}).run();
    EXPECT_EQ(answeredAt, start + 1) << "300 ms of real time, and still the first frame";
    EXPECT_TRUE(logged.empty());

    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    bool stalledAnswered = false;
    w.post([&, released]() -> Worker::Answer {
        released.wait();
        return [&] { stalledAnswered = true; };
    });
    const auto began = std::chrono::steady_clock::now();
    tw::ScriptSession(ctx, tw::parseScript("wait 1\n"), {}).run();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 20s) << "31 frames did not each wait 2 s";
    EXPECT_FALSE(stalledAnswered);
    int slow = 0;
    for (auto& line : logged) slow += line.find("script: a file is taking over 2 s") != std::string::npos;
    EXPECT_EQ(slow, 1);
    go.set_value();
    EXPECT_TRUE(twtest::drainUntil([&] { return stalledAnswered; }));
}

#if defined(__SANITIZE_THREAD__)
constexpr bool kForkAfterThreads = false;  // not supported by the thread sanitizer
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kForkAfterThreads = false;
#else
constexpr bool kForkAfterThreads = true;
#endif
#else
constexpr bool kForkAfterThreads = true;
#endif

// A child made by fork() has none of its parent's threads: its worker starts one of its own
// instead of handing jobs to a thread that is not there (the settings' kill test forks).
TEST(Worker, AForkedChildRunsItsJobsOnAThreadOfItsOwn) {
    if (!kForkAfterThreads) GTEST_SKIP() << "fork after threads";
    MainQueue& queue = tw::Context::getCurrent().getMainQueue();
    Worker w(queue);
    std::string ran;
    hand(w, ran, 'p');
    w.waitIdle();
    queue.drain();
    ASSERT_EQ(ran, "p") << "the parent's thread is running";

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string childRan;
        hand(w, childRan, 'c');
        w.waitIdle();
        queue.drain();
        _exit(childRan == "c" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's job did not run";
}

} // namespace
