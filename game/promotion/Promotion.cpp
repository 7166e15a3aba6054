#include "game/promotion/Promotion.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

using namespace tw;

Promotion* Promotion::s_instance = nullptr;

Promotion* Promotion::instance() {
    if (!s_instance) s_instance = new Promotion();
    return s_instance;
}

Promotion::Promotion() : completedDownloads(0) {}
Promotion::~Promotion() = default;

// Fetching and reading the feeds comes with the feed client; for now a request only
// honours its flag, and the screens show their own pictures.
void Promotion::callForLinks() {
    if (UserDefault::getInstance()->getBoolForKey("downloadBigBanner", false)) return;
    tw::log("promotion: banner feed request skipped (no feed client)");
}

void Promotion::callforMoreApps() {
    if (UserDefault::getInstance()->getBoolForKey("downloadmoreapps", false)) return;
    tw::log("promotion: more-apps feed request skipped (no feed client)");
}
