#include "game/promotion/Root.h"

#include "engine/platform/HostBridge.h"

using namespace tw;

Root* Root::RootObject = nullptr;

Root* Root::getInstance() {
    if (!RootObject) RootObject = new Root();
    return RootObject;
}

Root::Root() : uniqueId("1234567890") {
    HostMethodInfo info;
    if (HostBridge::instance().getStaticMethodInfo(info, kHostActivityClass, "getUniqueID", "()Ljava/lang/String;"))
        uniqueId = HostBridge::instance().callStaticStringMethod(info);
}

Root::~Root() = default;

void Root::callHost(const char* method, int kind) {
    HostMethodInfo info;
    if (HostBridge::instance().getStaticMethodInfo(info, kHostActivityClass, method, "(I)V"))
        HostBridge::instance().callStaticVoidMethod(info, kind);
}

void Root::loadAds(int kind) { callHost("loadAd", kind); }
void Root::showAds(int kind) { callHost("showAd", kind); }
void Root::hideAds(int kind) { callHost("hideAd", kind); }

void Root::resetForTests() {
    delete RootObject;
    RootObject = nullptr;
}
