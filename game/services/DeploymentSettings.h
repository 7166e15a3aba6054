#pragma once
#include <optional>
#include <string>

namespace tw {

// Where this build talks to: the promotion server, the host of the privacy page and the
// game's own web page. Shipped in "deploy.json" at the asset root; the command line may
// override the first two, and an override wins whether it is set before or after the file
// is read. The same file gives the parents' settings their first layer (ParentSettings.h):
// "promotion", "parentalGate" and the others are read there.
class DeploymentSettings {
public:
    DeploymentSettings() { reset(); }

    // Reads {"promoBase": ..., "privacyHost": ..., "gamePage": ..., and the parents' keys}.
    // A missing or unreadable file, or a missing key, keeps the built-in addresses (and an
    // unreadable one switches promotion and network off). Returns whether the file was read.
    bool load(const std::string& path);

    // Base address of the promotion server, without a trailing slash.
    std::string promoBase() const;
    void setPromoBase(const std::string& base);
    // A bare host ("www.example.com"), or a full origin with a scheme for local testing
    // ("http://127.0.0.1:8123").
    std::string privacyHost() const;
    void setPrivacyHost(const std::string& host);
    // "https://" + host + "/privacy-mobile.html"; a host that names its scheme is used as given.
    std::string privacyPageUrl() const;
    // The game's own page, which rate-us opens on a desktop (there is no store app there).
    std::string gamePage() const { return fileGamePage_; }

    // Back to the built-in values, no overrides (tests).
    void reset();

    static constexpr const char* kDefaultPromoBase = "https://promo.hollowmere.games";
    static constexpr const char* kDefaultPrivacyHost = "www.hollowmere.games";
    static constexpr const char* kDefaultGamePage = "https://www.tailwaggers.org";

private:
    std::string filePromoBase_, filePrivacyHost_, fileGamePage_;
    std::optional<std::string> promoOverride_, privacyOverride_;
};

} // namespace tw
