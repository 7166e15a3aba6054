#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class Trace;

// Links leave the game only as http, https or store (market://details?id=X) links;
// a store link becomes the store's web page for X. Anything else is logged and dropped.
// Returns the address to hand to the system, or nothing when the link is dropped.
std::optional<std::string> urlForSystem(const std::string& url);

class UrlOpener {
public:
    // Reports every request and every link handed over to `trace`.
    explicit UrlOpener(Trace& trace) : trace_(trace) {}
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;
    // Records the request in the trace ("url"), checks it, then hands it to the launcher
    // ("open" in the trace, with the checked address) or, when a gate is installed, to the
    // gate, which hands it on later or never. False when the link was dropped.
    bool open(const std::string& url);
    // Stands in front of every link that is let through (a parental gate): receives the
    // checked address and the step that opens it. Empty: links open at once.
    using Gate = std::function<void(const std::string& checkedUrl, std::function<void()> openIt)>;
    void setGate(Gate g) { gate_ = std::move(g); }
    bool hasGate() const { return static_cast<bool>(gate_); }
    // What actually starts the browser: the desktop execs xdg-open (no shell). Receives
    // the checked address as one argument. Null puts back the one a session without a
    // desktop has, which starts nothing: the trace's "open" is the whole of it.
    using Launcher = std::function<bool(const std::string& checkedUrl)>;
    void setLauncher(Launcher l) { launcher_ = l ? std::move(l) : startNothing; }
    // The desktop launcher: starts {program, url} directly (never through a shell),
    // detached so that no zombie is left behind. False if the program could not be run.
    static bool execLauncher(const std::string& program, const std::string& url);

private:
    static bool startNothing(const std::string&) { return true; }
    bool handOver(const std::string& checkedUrl);
    Trace& trace_;
    Launcher launcher_ = startNothing;
    Gate gate_;
};

} // namespace tw
