#pragma once
// Timed scripts of the spa: what happens after a tool has done its work, the brush coming
// in and the ear drops. A script is a plain list: a delay waits, everything between two
// delays runs at the same moment in the order given. Node names are children of the scene
// file's root; the only timeline is the scene file's own.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tw {
class Node;
class Timeline;
} // namespace tw

class Music;

namespace spa {

struct Op {
    enum class Code : unsigned char {
        Delay,      // value seconds
        Play,       // the scene timeline plays `name` once
        Loop,       // ... looped
        Sound,      // effect `name` once
        SoundLoop,  // effect `name` looped, until the next stop of every effect
        Show,       // node `name`
        Hide,
        Enable,     // sets toolEnabled[value]
        Hook,       // the scene's hook `name`
    };
    Code code;
    const char* name = nullptr;
    float value = 0;
};

using Script = std::vector<Op>;

inline Op wait(float seconds) { return {Op::Code::Delay, nullptr, seconds}; }
inline Op play(const char* anim) { return {Op::Code::Play, anim}; }
inline Op loop(const char* anim) { return {Op::Code::Loop, anim}; }
inline Op sound(const char* file) { return {Op::Code::Sound, file}; }
inline Op soundLoop(const char* file) { return {Op::Code::SoundLoop, file}; }
inline Op show(const char* node) { return {Op::Code::Show, node}; }
inline Op hide(const char* node) { return {Op::Code::Hide, node}; }
inline Op enable(int step) { return {Op::Code::Enable, nullptr, static_cast<float>(step)}; }
inline Op hook(const char* name) { return {Op::Code::Hook, name}; }

// Runs scripts as action sequences. Nodes are looked up when a script runs: a name the
// scene file lacks is an asset problem like any other missing child.
class ScriptRunner {
public:
    ScriptRunner(Music& sound, bool* toolEnabled) : sound_(sound), enabled_(toolEnabled) {}

    void bind(tw::Node* root, tw::Timeline* timeline) {
        root_ = root;
        timeline_ = timeline;
    }
    void setHook(const std::string& name, std::function<void()> fn) { hooks_[name] = std::move(fn); }

    // One action sequence on `on`: stopped with that node's actions.
    void run(const Script& script, tw::Node* on);

private:
    void execute(const Op& op);

    Music& sound_;
    bool* enabled_;
    tw::Node* root_ = nullptr;
    tw::Timeline* timeline_ = nullptr;
    std::map<std::string, std::function<void()>> hooks_;
};

} // namespace spa
