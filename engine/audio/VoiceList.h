#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tw {

// The clips that are voices, each with its length in seconds, keyed by its path under the
// asset root ("sounds/tool/speaking/3.mp3"). The art pipeline writes the list
// (assets/sounds/voices.json: {"voices": {"sounds/welcome.mp3": 1.86, ...}}) from the
// loudness bands, so a new voice clip is on it without a change to the code.
using VoiceLengths = std::unordered_map<std::string, float>;

// Reads the list. Nothing (and no partial list) when the text is not a JSON object with a
// "voices" object, or is over kMaxBytes. Inside, an entry whose name is empty, absolute,
// longer than 4 KiB or climbs out of the root (".."), or whose length is not a number
// above 0 and at most kMaxSeconds, is left out; the rest are kept.
std::optional<VoiceLengths> parseVoiceList(std::string_view text);

inline constexpr size_t kVoiceListMaxBytes = 1 << 20;
inline constexpr float kVoiceMaxSeconds = 600;

} // namespace tw
