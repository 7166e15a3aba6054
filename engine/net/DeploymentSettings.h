#pragma once
#include <optional>
#include <string>

namespace tw {

// Where this build talks to: the promotion server and the host of the privacy page.
// Shipped in "deploy.json" at the asset root; the command line may override either
// value, and an override wins whether it is set before or after the file is read.
class DeploymentSettings {
public:
    static DeploymentSettings& instance();

    // Reads {"promoBase": ..., "privacyHost": ..., "parentalGate": true, "promotion": true}.
    // A missing or unreadable file, or a missing key, keeps the built-in value. Returns
    // whether the file was read.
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

    // Links that leave the game wait behind a grown-ups' question (default on).
    bool parentalGate() const { return gateOverride_.value_or(fileGate_); }
    void setParentalGate(bool on) { gateOverride_ = on; }
    // Off: the game sends no request at all to the promotion server (default on).
    bool promotion() const { return filePromotion_; }
    void setPromotion(bool on) { filePromotion_ = on; }

    // Back to the built-in values, no overrides (tests).
    void reset();

    static constexpr const char* kDefaultPromoBase = "https://promo.hollowmere.games";
    static constexpr const char* kDefaultPrivacyHost = "www.hollowmere.games";

private:
    DeploymentSettings() { reset(); }

    std::string filePromoBase_, filePrivacyHost_;
    std::optional<std::string> promoOverride_, privacyOverride_;
    bool fileGate_ = true, filePromotion_ = true;
    std::optional<bool> gateOverride_;
};

} // namespace tw
