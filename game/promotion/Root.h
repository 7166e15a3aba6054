#pragma once
#include <string>

namespace tw {
class Context;
}

// The one way into the host activity: a device identifier once, and ad requests by
// kind (1 banner, 2 interstitial), passed through unchanged. One per context
// (GameServices::getRoot), made at its first use, which asks the host for the identifier.
class Root {
public:
    // Calls the host through the context's host bridge.
    explicit Root(tw::Context& ctx);
    ~Root();

    void loadAds(int kind);
    void showAds(int kind);
    void hideAds(int kind);

    std::string uniqueId;

private:
    void callHost(const char* method, int kind);
    tw::Context& ctx_;
};

// The host activity class the bridge calls into.
inline constexpr const char* kHostActivityClass = "com/hollowmere/tailwaggers/AppActivity";
