#pragma once
#include <memory>
#include <optional>
#include <string>

namespace tw {

class Trace;

// Stands in for the phone-side host activity: static methods looked up by class, name
// and signature, as the game would call them across the Java bridge. The desktop host
// answers the ad calls (recorded, nothing shown) and has no device identifier.
class Host {
public:
    virtual ~Host() = default;
    virtual bool hasStaticMethod(const std::string& cls, const std::string& method,
                                 const std::string& signature) = 0;
    virtual std::string callStaticStringMethod(const std::string& cls, const std::string& method) = 0;
    virtual void callStaticVoidMethod(const std::string& cls, const std::string& method, int arg) = 0;
};

struct HostMethodInfo {
    std::string className, methodName, signature;
};

class HostBridge {
public:
    // Reports every call to `trace`.
    explicit HostBridge(Trace& trace) : trace_(trace) {}
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;
    void setHost(std::shared_ptr<Host> host) { host_ = std::move(host); }
    Host* host() const { return host_.get(); }

    // False (and one log line) when the host has no such method.
    bool getStaticMethodInfo(HostMethodInfo& info, const char* cls, const char* method, const char* signature);
    std::string callStaticStringMethod(const HostMethodInfo& info);
    void callStaticVoidMethod(const HostMethodInfo& info, int arg);

private:
    Trace& trace_;
    std::shared_ptr<Host> host_;
};

// The desktop host: loadAd, showAd and hideAd exist and do nothing visible; there is
// no getUniqueID, so no hardware identifier ever leaves the machine.
class DesktopHost : public Host {
public:
    bool hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) override;
    std::string callStaticStringMethod(const std::string&, const std::string&) override { return ""; }
    void callStaticVoidMethod(const std::string&, const std::string&, int) override {}
};

} // namespace tw
