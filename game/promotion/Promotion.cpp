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

// The feeds are fetched by the feed client; until it lands these only honour the flags.
void Promotion::callForLinks() {
    if (UserDefault::getInstance()->getBoolForKey("downloadBigBanner", false)) return;
    tw::log("promotion: banner feed not requested (feed client not built yet)");
}

void Promotion::callforMoreApps() {
    if (UserDefault::getInstance()->getBoolForKey("downloadmoreapps", false)) return;
    tw::log("promotion: more-apps feed not requested (feed client not built yet)");
}
