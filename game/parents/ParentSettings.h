#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tw {

// The settings a parent owns, each a key of "parents.json". Values come in layers, each
// over the one before: the built-in defaults, assets/deploy.json (what a build ships),
// the system file (/etc/tailwaggers/parents.json, which may also lock keys), the user's
// file ($XDG_CONFIG_HOME/tailwaggers/parents.json, which the parents' corner writes) and
// the command line. A key the system file locks keeps the system's value whatever the
// user's file or the command line say.
//
// A file that cannot be read, or a value that is not of its key's kind, never turns
// something on: the privacy keys take their safe value (promotion off, network off,
// parental gate on, photo copies off), every other key keeps the layer below, and one
// log line says so.
enum class ParentKey {
    Music,          // "music": background music may play (the child's sound button still switches it)
    Effects,        // "effects": voices and sound effects
    Volume,         // "volume": 0 to 100, of music and effects alike
    Promotion,      // "promotion": the big banner, gift and more-apps buttons, interstitials, feeds
    Network,        // "network": any request at all (feeds, pictures, the privacy page)
    ParentalGate,   // "parentalGate": links out and the parents' corner wait behind a grown-ups' question
    FullScreen,     // "fullScreen": the window starts in full screen
    KeepChildIn,    // "keepChildIn": quitting needs the gate
    PlayTimeLimit,  // "playTimeLimit": minutes of play before the puppies fall asleep; 0 is no limit
    PhotoCopies,    // "photoCopies": each dress-up photo is also copied into the photo folder
    PhotoFolder,    // "photoFolder": where the copies go; "" is the user's pictures folder
    Count
};

class ParentSettings {
public:
    enum class Layer { Deploy, System, User, CommandLine };
    using Value = std::variant<bool, int, std::string>;

    ParentSettings() { reset(); }

    // Built-in values only, no layer read, no file to write, no observers (start-up, tests).
    void reset();

    // Reads one layer from a file. A missing file is no layer at all; one that cannot be
    // read or parsed gives the safe values. Only the system layer's "locked" list counts.
    void loadFile(Layer layer, const std::string& path);
    // The same from a document already read (null: it could not be read or parsed).
    void takeLayer(Layer layer, const std::string& path, const nlohmann::json* document);
    // Where the corner writes (the user's file).
    void setUserFile(const std::string& path) { userFile_ = path; }
    const std::string& userFile() const { return userFile_; }

    // A command-line value in its written form ("on"/"off", a number, a folder); false with
    // `error` set when it is not one.
    bool setFromCommandLine(ParentKey key, const std::string& text, std::string& error);
    // Reads a command-line value without setting it.
    static bool check(ParentKey key, const std::string& text, Value& out, std::string& error);

    // --- what applies now ---
    const Value& value(ParentKey key) const;
    bool flag(ParentKey key) const;
    int number(ParentKey key) const;
    std::string text(ParentKey key) const;
    bool isLocked(ParentKey key) const;
    // The layer the value comes from, for the corner ("set for this machine").
    std::optional<Layer> source(ParentKey key) const;

    bool music() const { return flag(ParentKey::Music); }
    bool effects() const { return flag(ParentKey::Effects); }
    int volume() const { return number(ParentKey::Volume); }
    bool promotion() const { return flag(ParentKey::Promotion); }
    // Promotion needs the network too: with it off nothing is asked for.
    bool promotionShown() const { return promotion() && network(); }
    bool network() const { return flag(ParentKey::Network); }
    bool parentalGate() const { return flag(ParentKey::ParentalGate); }
    bool fullScreen() const { return flag(ParentKey::FullScreen); }
    bool keepChildIn() const { return flag(ParentKey::KeepChildIn); }
    int playTimeLimit() const { return number(ParentKey::PlayTimeLimit); }
    bool photoCopies() const { return flag(ParentKey::PhotoCopies); }
    std::string photoFolder() const { return text(ParentKey::PhotoFolder); }

    // The parents' corner: sets the user's value and writes the user's file durably.
    // False when the key is locked or the value is not one the key takes; a file that
    // cannot be written is logged and the value still applies for this run.
    bool change(ParentKey key, const Value& v);

    // Called with the key after every change of a value that applies now (the corner, and
    // the command line and files read after start-up); each setting applies at once.
    using Observer = std::function<void(ParentKey)>;
    void observe(Observer fn) { observers_.push_back(std::move(fn)); }

    static const char* name(ParentKey key);
    static std::optional<ParentKey> byName(const std::string& name);
    // The values the play-time limit takes, in minutes.
    static constexpr int kTimeLimits[] = {0, 10, 20, 30};

private:
    struct LayerValues {
        std::map<ParentKey, Value> values;
    };
    void notify(ParentKey key);
    bool writeUserFile();
    static std::optional<Value> fromJson(ParentKey key, const nlohmann::json& v);

    std::map<Layer, LayerValues> layers_;
    std::vector<bool> locked_;
    std::string userFile_;
    // What the user's file held that this version does not know: kept when it is rewritten.
    std::map<std::string, std::string> userUnknown_;
    std::vector<Observer> observers_;
};

} // namespace tw
