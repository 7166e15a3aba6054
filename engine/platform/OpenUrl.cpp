/*
 * Filters a requested link, then passes it to the gate or straight to the launcher. The raw
 * request is traced before the check, so dropped links appear in the trace too. Both routes launch
 * through handOver(), which traces the checked address first.
 */
#include "engine/platform/OpenUrl.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace tw {

namespace {
bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
bool hasControlChars(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}
} // namespace

std::optional<std::string> urlForSystem(const std::string& url) {
    if (hasControlChars(url)) return std::nullopt;
    if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) return url;
    const std::string market = "market://details?id=";
    if (startsWithNoCase(url, market)) {
        std::string id = url.substr(market.size());
        // Further parameters are cut off: "a.b&x=1" becomes "a.b".
        if (auto amp = id.find('&'); amp != std::string::npos) id.resize(amp);
        bool ok = !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '.' || c == '_';
        });
        if (!ok) return std::nullopt;
        return "https://play.google.com/store/apps/details?id=" + id;
    }
    return std::nullopt;
}

bool UrlOpener::open(const std::string& url) {
    trace_.emit("url", {{"url", url}});
    auto checked = urlForSystem(url);
    if (!checked) {
        tw::log("open-url: dropped \"%s\"", url.c_str());
        return false;
    }
    if (gate_) {
        // The step holds its own copy of the address, but the opener itself must still exist when
        // the gate runs it. True here means passed to the gate, not opened.
        gate_(*checked, [this, c = *checked] { handOver(c); });
        return true;
    }
    return handOver(*checked);
}

bool UrlOpener::handOver(const std::string& checkedUrl) {
    trace_.emit("open", {{"url", checkedUrl}});
    return launcher_(checkedUrl);
}

} // namespace tw
