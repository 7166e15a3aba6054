// The session script language: any text parses or throws a ScriptError naming a line.
#include <string>

#include "engine/platform/Script.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto commands = tw::parseScript(text);
        for (const auto& c : commands)
            if (c.seconds < 0 || !(c.seconds == c.seconds)) __builtin_trap();  // parser lets no bad time through
    } catch (const tw::ScriptError& e) {
        if (e.line < 1) __builtin_trap();
    }
    return 0;
}
