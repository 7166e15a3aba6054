#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// Links leave the game only as http, https or store (market://details?id=X) links;
// a store link becomes the store's web page for X. Anything else is logged and dropped.
// Returns the address to hand to the system, or nothing when the link is dropped.
std::optional<std::string> urlForSystem(const std::string& url);

class UrlOpener {
public:
    static UrlOpener& instance();
    // Records the request in the trace, checks it, then hands it to the launcher.
    bool open(const std::string& url);
    // What actually starts the browser: the desktop execs xdg-open (no shell); headless
    // runs only record. Receives the checked address as one argument.
    using Launcher = std::function<bool(const std::string& checkedUrl)>;
    void setLauncher(Launcher l) { launcher_ = std::move(l); }
    // The desktop launcher: starts {program, url} directly (never through a shell),
    // detached so that no zombie is left behind. False if the program could not be run.
    static bool execLauncher(const std::string& program, const std::string& url);

private:
    Launcher launcher_;
};

} // namespace tw
