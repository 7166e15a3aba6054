/*
 * Passes calls on to the installed host and traces each one first, so a call leaves its event even
 * when no host is set. Lookup is a separate step: it fills the HostMethodInfo that the call
 * methods then use without checking it again.
 */
#include "engine/platform/HostBridge.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace tw {

bool HostBridge::getStaticMethodInfo(HostMethodInfo& info, const char* cls, const char* method,
                                     const char* signature) {
    if (!host_ || !host_->hasStaticMethod(cls, method, signature)) {
        tw::log("host: no static method %s.%s%s", cls, method, signature);
        return false;
    }
    // Written only on success; a failed lookup leaves info as it was.
    info = HostMethodInfo{cls, method, signature};
    return true;
}

std::string HostBridge::callStaticStringMethod(const HostMethodInfo& info) {
    trace_.emit("host", {{"method", info.methodName}});
    return host_ ? host_->callStaticStringMethod(info.className, info.methodName) : std::string();
}

void HostBridge::callStaticVoidMethod(const HostMethodInfo& info, int arg) {
    trace_.emit("host", {{"method", info.methodName}, {"arg", arg}});
    if (host_) host_->callStaticVoidMethod(info.className, info.methodName, arg);
}

bool DesktopHost::hasStaticMethod(const std::string&, const std::string& method, const std::string& sig) {
    // (I)V is JNI notation for one int argument and no result, so loadAd with ()V is refused.
    return sig == "(I)V" && (method == "loadAd" || method == "showAd" || method == "hideAd");
}

} // namespace tw
