/*
 * Forwards ad calls and the identifier query to static methods of the host activity, looking each
 * method up by name and signature before calling it.
 */
#include "game/promotion/Root.h"

#include "engine/base/Context.h"
#include "engine/platform/HostBridge.h"

using namespace tw;

// The literal stays as uniqueId when the host has no getUniqueID.
Root::Root(Context& ctx) : uniqueId("1234567890"), ctx_(ctx) {
    HostBridge& host = ctx_.getHostBridge();
    HostMethodInfo info;
    if (host.getStaticMethodInfo(info, kHostActivityClass, "getUniqueID", "()Ljava/lang/String;"))
        uniqueId = host.callStaticStringMethod(info);
}

Root::~Root() = default;

// A method the lookup does not find is skipped silently.
void Root::callHost(const char* method, int kind) {
    HostBridge& host = ctx_.getHostBridge();
    HostMethodInfo info;
    if (host.getStaticMethodInfo(info, kHostActivityClass, method, "(I)V")) host.callStaticVoidMethod(info, kind);
}

void Root::loadAds(int kind) { callHost("loadAd", kind); }
void Root::showAds(int kind) { callHost("showAd", kind); }
void Root::hideAds(int kind) { callHost("hideAd", kind); }
