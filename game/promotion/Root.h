#pragma once
#include <string>

// The one way into the host activity: a device identifier once, and ad requests by
// kind (1 banner, 2 interstitial), passed through unchanged.
class Root {
public:
    static Root* getInstance();
    Root();
    ~Root();

    void loadAds(int kind);
    void showAds(int kind);
    void hideAds(int kind);

    std::string uniqueId;
    static Root* RootObject;

    // Forget the instance (tests start each case with a fresh host).
    static void resetForTests();

private:
    void callHost(const char* method, int kind);
};

// The host activity class the bridge calls into.
inline constexpr const char* kHostActivityClass = "com/hollowmere/tailwaggers/AppActivity";
