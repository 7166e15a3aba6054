#include "tests/support/FreshContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace twtest {

namespace {

std::vector<std::function<void(tw::Engine&)>>& steps() {
    static std::vector<std::function<void(tw::Engine&)>> all;
    return all;
}

std::unique_ptr<tw::Engine> makeEngine() {
    auto engine = std::make_unique<tw::Engine>();
    tw::setLogToStderr(false);
    tw::setLogSink([trace = &engine->getTrace()](const std::string& line) { trace->emit("log", {{"text", line}}); });
    for (auto& step : steps()) step(*engine);
    return engine;
}

class FreshContext : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine_ = makeEngine(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine_.reset();
        tw::setLogSink(nullptr);
    }

    std::unique_ptr<tw::Engine> engine_;
};

// The process's own context under the tests' fresh ones. A death test's child process
// runs its one test without any listener (gtest silences them there): this is its context.
class BaseContext : public ::testing::Environment {
    void SetUp() override { engine_ = makeEngine(); }
    void TearDown() override {
        engine_.reset();
        tw::setLogSink(nullptr);
    }

    std::unique_ptr<tw::Engine> engine_;
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new BaseContext);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContext);
    return true;
}();

} // namespace

void addContextStep(std::function<void(tw::Engine&)> step) { steps().push_back(std::move(step)); }

} // namespace twtest
