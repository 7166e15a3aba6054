/*
 * Holds each address in two layers: a file value that starts as the built-in default, and an
 * optional override for two of them, which the getters prefer. load() writes only the file layer,
 * so it cannot undo a setter. It also hands the parsed object to the parents' settings, or a null
 * pointer when the file exists but cannot be used.
 */
#include "game/services/DeploymentSettings.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/BoundedRead.h"
#include "game/parents/ParentSettings.h"
#include "game/services/GameServices.h"

namespace tw {

namespace {

// Strips repeated slashes too ("host//" gives "host"), because the path joined on later brings its
// own.
std::string withoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

bool hasScheme(const std::string& s) { return s.find("://") != std::string::npos; }

} // namespace

// The constructor runs this as well, so the getters have an answer before any load().
void DeploymentSettings::reset() {
    filePromoBase_ = kDefaultPromoBase;
    filePrivacyHost_ = kDefaultPrivacyHost;
    promoOverride_.reset();
    privacyOverride_.reset();
    fileGamePage_ = kDefaultGamePage;
}

bool DeploymentSettings::load(const std::string& path) {
    if (path.empty()) return false;
    // A few lines in practice; anything past this is not our deployment file.
    BoundedRead file = readBoundedFile(path, 64 * 1024);
    auto& parents = GameServices::getCurrent().getParentSettings();
    if (!file.ok()) {
        // An absent file is an ordinary case: nothing is logged and the parents' settings are not
        // called.
        if (file.status == BoundedRead::Status::Missing) return false;
        log("deploy: %s cannot be read (%s); using built-in addresses, promotion and network off", path.c_str(),
            file.why.c_str());
        parents.takeLayer(ParentSettings::Layer::Deploy, path, nullptr);
        return false;
    }
    // With exceptions off, a syntax error gives a discarded value that is not an object, so broken
    // text and a valid array both fail the next check.
    nlohmann::json j = nlohmann::json::parse(file.data, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) {
        // A trailing comma, a comment or a "False" is not a file that says "on".
        log("deploy: %s is not a JSON object; using built-in addresses, promotion and network off", path.c_str());
        parents.takeLayer(ParentSettings::Layer::Deploy, path, nullptr);
        return false;
    }
    // A key that is absent, not a string or empty gives nullopt, and the address already held
    // stays.
    auto text = [&j](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
        return it->get<std::string>();
    };
    if (auto v = text("promoBase")) filePromoBase_ = withoutTrailingSlash(*v);
    if (auto v = text("privacyHost")) filePrivacyHost_ = withoutTrailingSlash(*v);
    if (auto v = text("gamePage")) fileGamePage_ = *v;
    // j ends with this function, so the pointer is good only during the call.
    parents.takeLayer(ParentSettings::Layer::Deploy, path, &j);
    return true;
}

std::string DeploymentSettings::promoBase() const { return promoOverride_.value_or(filePromoBase_); }

void DeploymentSettings::setPromoBase(const std::string& base) { promoOverride_ = withoutTrailingSlash(base); }

std::string DeploymentSettings::privacyHost() const { return privacyOverride_.value_or(filePrivacyHost_); }

void DeploymentSettings::setPrivacyHost(const std::string& host) { privacyOverride_ = withoutTrailingSlash(host); }

std::string DeploymentSettings::privacyPageUrl() const {
    std::string host = privacyHost();
    return (hasScheme(host) ? host : "https://" + host) + "/privacy-mobile.html";
}

} // namespace tw
