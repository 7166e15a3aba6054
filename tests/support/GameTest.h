#pragma once
// Shared fixture for game and engine tests: the test's own headless engine on the
// fixed-step clock (tests/support/FreshContext.h), the real assets, a fresh data
// directory, strict asset checks and an in-memory trace.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "tests/support/TempDir.h"

namespace tw {
class Node;
class Scene;
} // namespace tw

namespace twtest {

constexpr float kFrame = 1.0f / 30;
// The loading overlay over the selection and an activity goes 2.2 s after the scene was
// entered; until then it takes every touch, the big banner's cross included.
constexpr double kOverlayGone = 2.2 + kFrame;
// Where tests send promotion requests unless they start a server: a loopback port
// nothing listens on, so they fail at once.
constexpr const char* kNoPromoServer = "http://127.0.0.1:1";
// The same for the privacy page's host, so that a test which opens the privacy notice
// never asks the real one.
constexpr const char* kNoPrivacyHost = "127.0.0.1:1";

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the game clock by whole frames (rounded to the nearest frame).
    void advance(double seconds);
    void frames(int n);
    double now() const { return time_; }

    // Input as a finger would give it, delivered at the start of the next frame.
    void tap(tw::Vec2 p);
    void tapNode(const std::string& path);
    void down(tw::Vec2 p);
    void move(tw::Vec2 p);
    void up(tw::Vec2 p);
    void key(int code);
    // Waits for the loading overlay of a scene entered at `entered` to go, then taps the
    // big banner's cross, as a child does: the next 2 s poll (4 s after entering) lets
    // the scene's touches in.
    void closeBanner(double entered = 0);

    // Runs a scene as the first scene (no transition).
    void run(tw::Scene* scene);
    tw::Node* node(const std::string& path) const;

    // Trace events of one kind since the start (or the last clearTrace()).
    std::vector<nlohmann::json> events(const std::string& ev) const;
    std::vector<std::string> effects() const;  // files of "effect" events
    bool played(const std::string& file) const;
    int count(const std::string& ev, const std::string& field, const std::string& value) const;
    void clearTrace();

    // Restart: flush settings, end the scenes and read the same data dir again.
    void restartStore();
    std::string dataDir() const { return dataDir_; }

    static std::string repoAssets();

private:
    void step();
    double time_ = 0;
    std::unique_ptr<TempDir> dir_;
    std::string dataDir_;
};

} // namespace twtest
