// The session script language: any text parses or throws a ScriptError naming a line.
#include <string>

#include "engine/session/Script.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto commands = tw::parseScript(text);
        using K = tw::ScriptCommand::Kind;
        for (const auto& c : commands) {
            // The parser lets no bad time through: times are finite, never negative and
            // never beyond a day.
            const bool timed = c.kind == K::Wait || c.kind == K::DragNode || c.kind == K::WaitNetwork;
            if (!(c.seconds == c.seconds) || (timed && (c.seconds < 0 || c.seconds > tw::kMaxScriptWaitSeconds)))
                __builtin_trap();
        }
    } catch (const tw::ScriptError& e) {
        if (e.line < 1) __builtin_trap();
    }
    return 0;
}
