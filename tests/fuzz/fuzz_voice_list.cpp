// The voice list: any content gives no list or a list of usable entries.
#include <cmath>
#include <string_view>

#include "engine/audio/VoiceList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto list = tw::parseVoiceList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!list) return 0;
    for (const auto& [name, seconds] : *list) {
        if (name.empty() || name.front() == '/' || name.size() > 4096) __builtin_trap();
        if (!std::isfinite(seconds) || seconds <= 0 || seconds > tw::kVoiceMaxSeconds) __builtin_trap();
    }
    return 0;
}
