#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace tw {

// One line of a session script (see the README for the language).
struct ScriptCommand {
    enum class Kind {
        Wait, Tap, TapNode, Down, Move, Up, Cancel, DownNode, MoveNode, UpNode, DragNode,
        Key, Wheel, Background, Foreground, Screenshot, Quit, WaitNetwork, Close
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;         // wait, drag duration, wait-network's real-time limit
    Vec2 point;                 // coordinates, or the offset of a *-node command
    std::string path, path2;    // node paths; screenshot file
    int key = 0;
    int finger = kScriptFinger;  // down, move, up, cancel: which finger

    // The finger of the one-finger forms (`down X Y`); never a real device's id.
    static constexpr int kScriptFinger = 900;
};

struct ScriptError : std::runtime_error {
    int line;
    ScriptError(int l, const std::string& msg)
        : std::runtime_error("script line " + std::to_string(l) + ": " + msg), line(l) {}
};

// The longest wait (or drag) a script may ask for, and the largest script file read:
// a script or a recording may come from elsewhere, and a session must end.
inline constexpr double kMaxScriptWaitSeconds = 24 * 60 * 60;
inline constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

// Parses a whole script; throws ScriptError naming the first bad line. A wait or drag
// longer than `maxSeconds` (the session's limit, when it has one) or than a day is an
// error, as is wait-network's real-time limit beyond a day.
std::vector<ScriptCommand> parseScript(const std::string& text, double maxSeconds = 0);

} // namespace tw
