/*
 * Turns script text into a list of commands, one for each line that still holds words once its
 * comment is cut. Each line is split on whitespace, its first word picks a branch, and that branch
 * checks the argument count before reading any argument. Numbers pass through one strict
 * converter. The first fault throws with its line number, so a caller gets the whole list or
 * nothing.
 */
#include "engine/session/Script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace tw {

namespace {

// The whole word must convert: "12abc" stops after 2 of 5 characters and is refused. "nan" and
// "inf" do convert, so they are refused separately; a NaN would slip past the range comparisons
// made later.
double number(const std::string& s, int line) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (const std::exception&) {
        throw ScriptError(line, "bad number \"" + s + "\"");
    }
    if (used != s.size() || !std::isfinite(v)) throw ScriptError(line, "bad number \"" + s + "\"");
    return v;
}

// The bounds exclude the command word itself, so w must hold at least that word.
void arity(const std::vector<std::string>& w, size_t lo, size_t hi, int line) {
    size_t n = w.size() - 1;
    if (n < lo || n > hi)
        throw ScriptError(line, "\"" + w[0] + "\" takes " + std::to_string(lo) +
                                    (lo == hi ? "" : " to " + std::to_string(hi)) + " arguments");
}

int fingerId(const std::string& s, int line) {
    double v = number(s, line);
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined.
    if (v != std::floor(v) || v < 0 || v > 1000000) throw ScriptError(line, "bad finger id \"" + s + "\"");
    return int(v);
}

} // namespace

std::vector<ScriptCommand> parseScript(const std::string& text, double maxSeconds) {
    using K = ScriptCommand::Kind;
    // A limit of zero or less means the session has none, leaving the day's cap: 600 gives 600,
    // while 100000 gives 86400.
    const double longest = maxSeconds > 0 ? std::min(maxSeconds, kMaxScriptWaitSeconds) : kMaxScriptWaitSeconds;
    auto duration = [](const std::string& what, double seconds, double limit, int line) {
        if (seconds < 0) throw ScriptError(line, "negative " + what);
        if (seconds > limit) {
            std::ostringstream msg;
            msg << what << " of " << seconds << " s is longer than the session's " << limit << " s";
            throw ScriptError(line, msg.str());
        }
        return seconds;
    };
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // Cut before splitting, so a "#" ends the line even inside a path. Blank and comment lines
        // still advance the count, which keeps error numbers true to the text.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream ws(raw);
        std::vector<std::string> w;
        for (std::string t; ws >> t;) w.push_back(t);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = line;
        const std::string& op = w[0];
        // Reads words i and i + 1 unchecked, so arity must have run first.
        auto pointAt = [&](size_t i) { return Vec2(float(number(w[i], line)), float(number(w[i + 1], line))); };
        auto nodeCmd = [&](K k) {
            arity(w, 1, 3, line);
            // Three words are a command, a path and a lone dx; arity's range alone would let that
            // through.
            if (w.size() == 3) throw ScriptError(line, "an offset needs both dx and dy");
            c.kind = k;
            c.path = w[1];
            if (w.size() == 4) c.point = pointAt(2);
        };
        if (op == "wait") {
            arity(w, 1, 1, line);
            c.kind = K::Wait;
            c.seconds = duration("wait", number(w[1], line), longest, line);
        } else if (op == "wait-network") {
            arity(w, 0, 1, line);
            c.kind = K::WaitNetwork;
            // Real time, not the session's: only the day applies.
            c.seconds = duration("wait", w.size() == 2 ? number(w[1], line) : 10, kMaxScriptWaitSeconds, line);
        } else if (op == "tap") {
            arity(w, 2, 2, line);
            c.kind = K::Tap;
            c.point = pointAt(1);
        } else if (op == "down" || op == "move" || op == "up") {
            // `down X Y` is the script's own finger; `down ID X Y` names one, for several at once.
            arity(w, 2, 3, line);
            c.kind = op == "down" ? K::Down : op == "move" ? K::Move : K::Up;
            if (w.size() == 4) c.finger = fingerId(w[1], line);
            // The coordinates are the last two words: index 1 in "down X Y", index 2 in "down ID X
            // Y".
            c.point = pointAt(w.size() - 2);
        } else if (op == "cancel") {
            arity(w, 1, 1, line);
            c.kind = K::Cancel;
            c.finger = fingerId(w[1], line);
        } else if (op == "tap-node") {
            nodeCmd(K::TapNode);
        } else if (op == "down-node") {
            nodeCmd(K::DownNode);
        } else if (op == "move-node") {
            nodeCmd(K::MoveNode);
        } else if (op == "up-node") {
            nodeCmd(K::UpNode);
        } else if (op == "drag-node") {
            arity(w, 2, 3, line);
            c.kind = K::DragNode;
            c.path = w[1];
            c.path2 = w[2];
            // Without a third argument the drag lasts half a second, which is still held to the
            // session's limit.
            c.seconds = duration("drag", w.size() == 4 ? number(w[3], line) : 0.5, longest, line);
        } else if (op == "wheel") {
            arity(w, 3, 3, line);
            c.kind = K::Wheel;
            c.point = pointAt(1);
            // Not passed through duration, because negative steps are valid here.
            c.seconds = number(w[3], line);  // wheel steps, positive away from the user
        } else if (op == "key") {
            arity(w, 1, 1, line);
            c.kind = K::Key;
            if (w[1] == "back" || w[1] == "escape") c.key = 6;
            else if (w[1] == "backspace") c.key = 7;
            else if (w[1].size() == 6 && w[1].rfind("digit", 0) == 0 && std::isdigit((unsigned char)w[1][5]))
                c.key = 48 + (w[1][5] - '0');  // the digit keys: digit0 to digit9
            else {
                // Any other word must be a whole key code, so "digit12", too long for the digit
                // form, fails as a bad number.
                double k = number(w[1], line);
                if (k != std::floor(k) || k < 0 || k > 100000) throw ScriptError(line, "bad key code \"" + w[1] + "\"");
                c.key = int(k);
            }
        } else if (op == "close") {
            arity(w, 0, 0, line);
            c.kind = K::Close;
        } else if (op == "background" || op == "foreground" || op == "quit") {
            arity(w, 0, 0, line);
            c.kind = op == "background" ? K::Background : op == "foreground" ? K::Foreground : K::Quit;
        } else if (op == "screenshot") {
            arity(w, 1, 1, line);
            c.kind = K::Screenshot;
            c.path = w[1];
        } else {
            throw ScriptError(line, "unknown command \"" + op + "\"");
        }
        out.push_back(c);
    }
    return out;
}

} // namespace tw
