#include "engine/audio/VoiceList.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace tw {

namespace {
bool usableName(const std::string& name) {
    if (name.empty() || name.size() > 4096 || name.front() == '/') return false;
    // Whole path parts only: "a..b.mp3" is a name, "../x.mp3" and "a/../b" climb.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
} // namespace

std::optional<VoiceLengths> parseVoiceList(std::string_view text) {
    if (text.size() > kVoiceListMaxBytes) return std::nullopt;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    auto voices = doc.find("voices");
    if (voices == doc.end() || !voices->is_object()) return std::nullopt;
    VoiceLengths out;
    for (auto& [name, length] : voices->items()) {
        if (!length.is_number() || !usableName(name)) continue;
        // Checked as it is kept: a length too small for a float is no length at all.
        const float s = static_cast<float>(length.get<double>());
        if (!std::isfinite(s) || s <= 0 || s > kVoiceMaxSeconds) continue;
        out[name] = s;
    }
    return out;
}

} // namespace tw
