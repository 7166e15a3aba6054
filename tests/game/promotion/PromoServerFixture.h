#pragma once
// Game tests against a promotion server on loopback that the test itself runs.
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Context.h"
#include "engine/net/HttpClient.h"
#include "engine/net/InFlight.h"
#include "engine/storage/UserDefault.h"
#include "game/promotion/Promotion.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "tests/support-game/GameSetUp.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetWait.h"
#include "tests/support/Files.h"

namespace twtest {

// A picture the server hands out: one of our own tiles, a real PNG.
inline std::string tilePicture() { return readFile(std::string(TW_SOURCE_ASSETS) + "/misc/moreApps/tileBlue.png"); }

class PromoServerTest : public GameTest {
protected:
    // No request of an earlier test answers into this one: each test has a context, a
    // client and a feed client of its own (tests/support/FreshContext.h).
    void SetUp() override {
        GameTest::SetUp();
        GameServices::getCurrent().getDeploymentSettings().setPromoBase(server.url(""));
    }
    // The game's next launch on the same data: its services, the feed client among them,
    // start from nothing. Call it when no request is still on its way.
    void nextLaunch() {
        freshGameServices(tw::Context::getCurrent());
        GameServices::getCurrent().getDeploymentSettings().setPromoBase(server.url(""));
    }

    // What the server answers for a path; unknown paths get a 404.
    void serve(const std::string& path, Reply r) {
        std::lock_guard<std::mutex> lk(mu_);
        routes_[path] = std::move(r);
    }
    void servePicture(const std::string& path) {
        Reply r;
        r.body = tilePicture();
        serve(path, r);
    }
    std::string url(const std::string& path) const { return server.url(path); }

    // Plays frames, in real time, until `done`; the deadline only keeps a broken test from
    // hanging (a loaded machine under the sanitizers took over ten seconds here).
    template <class Done>
    bool playUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + twtest::kNetDeadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Until every request and download has been answered.
    bool settle() {
        return playUntil([] { return tw::network::transfersInFlight() == 0; });
    }

    static tw::UserDefault* store() { return &tw::Context::getCurrent().getUserDefault(); }
    static bool flag(const std::string& key) { return store()->getBoolForKey(key, false); }
    static std::string text(const std::string& key) { return store()->getStringForKey(key, "<unset>"); }

private:
    Reply route(const std::string& path) {
        std::lock_guard<std::mutex> lk(mu_);
        auto it = routes_.find(path);
        if (it != routes_.end()) return it->second;
        Reply r;
        r.status = 404;
        r.body = "not here";
        return r;
    }
    std::mutex mu_;
    std::map<std::string, Reply> routes_;

protected:
    LoopbackServer server{[this](const std::string& path) { return route(path); }};
};

} // namespace twtest
