/*
 * Keeps a small table of settings in layers and answers each question from the highest layer that
 * has a value. loadFile reads a JSON file into one layer through takeLayer, while
 * setFromCommandLine and change set single keys. Lookups go command line, user, system, deploy,
 * then the built-in value of the table; a lock skips the first two. Values from files, text and
 * callers pass the same check before they are stored, and observers are told key by key
 * afterwards. Only the user layer is written back to disk.
 */
#include "game/parents/ParentSettings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/BoundedRead.h"
#include "engine/storage/DurableWrite.h"

namespace fs = std::filesystem;

namespace tw {

namespace {

// The kind settles both the type a value must hold and the test it must pass; a new kind needs a
// case in validValue, fromJson and check.
enum class Kind { Flag, Percent, Minutes, Folder };

// builtIn is what value() returns when no layer in force holds the key.
struct KeyInfo {
    const char* name;
    Kind kind;
    ParentSettings::Value builtIn;
    // What a file or value that cannot be read gives; none: the layer below holds.
    std::optional<bool> safe;
};

// One row per key, in the order of ParentKey.
const KeyInfo kKeys[] = {
    {"music", Kind::Flag, true, std::nullopt},
    {"effects", Kind::Flag, true, std::nullopt},
    {"volume", Kind::Percent, 100, std::nullopt},
    {"promotion", Kind::Flag, true, false},
    {"network", Kind::Flag, true, false},
    {"parentalGate", Kind::Flag, true, true},
    {"fullScreen", Kind::Flag, false, std::nullopt},
    {"keepChildIn", Kind::Flag, false, std::nullopt},
    {"playTimeLimit", Kind::Minutes, 0, std::nullopt},
    {"photoCopies", Kind::Flag, true, false},
    {"photoFolder", Kind::Folder, std::string(), std::nullopt},
};
// This catches a missing or extra row, not two rows swapped: info() indexes by the enum, so the
// order must match too.
static_assert(std::size(kKeys) == size_t(ParentKey::Count));

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxFolderBytes = 4096;

const KeyInfo& info(ParentKey k) { return kKeys[size_t(k)]; }

// Shared by fromJson, check and change, so the same limits hold wherever a value comes from.
bool validValue(ParentKey key, const ParentSettings::Value& v) {
    switch (info(key).kind) {
    case Kind::Flag: return std::holds_alternative<bool>(v);
    case Kind::Percent: return std::holds_alternative<int>(v) && std::get<int>(v) >= 0 && std::get<int>(v) <= 100;
    case Kind::Minutes: {
        if (!std::holds_alternative<int>(v)) return false;
        const auto& limits = ParentSettings::kTimeLimits;
        return std::find(std::begin(limits), std::end(limits), std::get<int>(v)) != std::end(limits);
    }
    // The limit counts bytes, not characters. A zero byte inside is refused because C path calls
    // stop at it: "/a", zero, "b" would mean "/a".
    case Kind::Folder: {
        if (!std::holds_alternative<std::string>(v)) return false;
        const std::string& s = std::get<std::string>(v);
        // A folder of this machine: an absolute path, or none (the pictures folder).
        return s.size() <= kMaxFolderBytes && (s.empty() || s[0] == '/') && s.find('\0') == std::string::npos;
    }
    }
    return false;
}

// The safe values a broken file or value gives, said in one line.
std::string safeSummary() {
    // With the table as it stands this gives "promotion off, network off, parentalGate on,
    // photoCopies off".
    std::string out;
    for (size_t i = 0; i < size_t(ParentKey::Count); ++i) {
        if (!kKeys[i].safe) continue;
        out += (out.empty() ? "" : ", ") + std::string(kKeys[i].name) + (*kKeys[i].safe ? " on" : " off");
    }
    return out;
}

} // namespace

// locked_ gets its full size here because isLocked indexes it unchecked. With userFile_ empty,
// changes stay in memory until a path is set again.
void ParentSettings::reset() {
    layers_.clear();
    locked_.assign(size_t(ParentKey::Count), false);
    userFile_.clear();
    userUnknown_.clear();
    observers_.clear();
}

const char* ParentSettings::name(ParentKey key) { return info(key).name; }

std::optional<ParentKey> ParentSettings::byName(const std::string& n) {
    for (size_t i = 0; i < size_t(ParentKey::Count); ++i)
        if (n == kKeys[i].name) return ParentKey(i);
    return std::nullopt;
}

// Turns a JSON value into one fit for the key, or nullopt for a wrong type or range; takeLayer
// decides what a refusal means.
std::optional<ParentSettings::Value> ParentSettings::fromJson(ParentKey key, const nlohmann::json& v) {
    Value out;
    switch (info(key).kind) {
    case Kind::Flag:
        if (!v.is_boolean()) return std::nullopt;
        out = v.get<bool>();
        break;
    case Kind::Percent:
    case Kind::Minutes:
        if (!v.is_number_integer()) return std::nullopt;
        // Tested before the cast to int: 4294967346 could otherwise narrow to 50 and pass as a
        // percentage.
        if (v.get<int64_t>() < -1000000 || v.get<int64_t>() > 1000000) return std::nullopt;
        out = static_cast<int>(v.get<int64_t>());
        break;
    case Kind::Folder:
        if (!v.is_string()) return std::nullopt;
        out = v.get<std::string>();
        break;
    }
    if (!validValue(key, out)) return std::nullopt;
    return out;
}

void ParentSettings::loadFile(Layer layer, const std::string& path) {
    if (path.empty()) return;
    BoundedRead file = readBoundedFile(path, kMaxFileBytes);
    // A missing file is no error: the layer stays as it was and nobody is notified.
    if (file.status == BoundedRead::Status::Missing) return;
    if (!file.ok()) {
        log("parents: %s cannot be read (%s); %s", path.c_str(), file.why.c_str(), safeSummary().c_str());
        takeLayer(layer, path, nullptr);
        return;
    }
    // Without exceptions a syntax error yields a discarded value, which is not an object, so it
    // takes the same branch as a file holding a list.
    nlohmann::json j = nlohmann::json::parse(file.data, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) {
        log("parents: %s is not a JSON object of settings; %s", path.c_str(), safeSummary().c_str());
        takeLayer(layer, path, nullptr);
        return;
    }
    takeLayer(layer, path, &j);
}

// Replaces the whole layer rather than merging: a key absent from the new document falls through
// to the layers below. A null doc stands for a file that could not be used.
void ParentSettings::takeLayer(Layer layer, const std::string& path, const nlohmann::json* doc) {
    LayerValues& l = layers_[layer];
    l.values.clear();
    if (layer == Layer::User) userUnknown_.clear();
    if (!doc || !doc->is_object()) {
        // Nothing in it can be trusted: what it might have switched on stays off.
        for (size_t i = 0; i < size_t(ParentKey::Count); ++i)
            if (kKeys[i].safe) l.values[ParentKey(i)] = *kKeys[i].safe;
        // Told only once the layer is complete, so an observer that reads another key sees its new
        // value too.
        for (size_t i = 0; i < size_t(ParentKey::Count); ++i) notify(ParentKey(i));
        return;
    }
    for (auto& [k, v] : doc->items()) {
        auto key = byName(k);
        if (!key) {
            // Kept as JSON text so that writeUserFile can put back keys this code does not know.
            // "locked" is left out, as only the system layer's list counts.
            if (layer == Layer::User && k != "locked") userUnknown_[k] = v.dump();
            continue;
        }
        if (auto value = fromJson(*key, v)) {
            l.values[*key] = *value;
        } else if (info(*key).safe) {
            // A bad value here must not fall through: "network": "yes" gives off, where the
            // built-in value would give on.
            l.values[*key] = *info(*key).safe;
            log("parents: %s: \"%s\" is %s, not true or false; %s %s", path.c_str(), k.c_str(), v.dump().c_str(),
                k.c_str(), *info(*key).safe ? "on" : "off");
        } else {
            // Nothing is stored, so a "volume" of 150 leaves the volume to the lower layers.
            log("parents: %s: \"%s\" cannot be %s; keeping %s", path.c_str(), k.c_str(), v.dump().c_str(),
                layer == Layer::Deploy ? "the built-in value" : "the value below");
        }
    }
    // Each usable system file sets the locks afresh; without a "locked" list, none remain. For
    // example, ["network", 5] locks network and logs the 5.
    if (layer == Layer::System) {
        locked_.assign(size_t(ParentKey::Count), false);
        if (auto it = doc->find("locked"); it != doc->end()) {
            if (!it->is_array()) {
                log("parents: %s: \"locked\" is not a list of keys; nothing is locked", path.c_str());
            } else {
                for (auto& n : *it) {
                    auto key = n.is_string() ? byName(n.get<std::string>()) : std::nullopt;
                    if (key) locked_[size_t(*key)] = true;
                    else log("parents: %s: cannot lock %s, no such key", path.c_str(), n.dump().c_str());
                }
            }
        }
    }
    for (size_t i = 0; i < size_t(ParentKey::Count); ++i) notify(ParentKey(i));
}

// Reads command-line text into v; error is set only when the result is false.
bool ParentSettings::check(ParentKey key, const std::string& t, Value& v, std::string& error) {
    switch (info(key).kind) {
    case Kind::Flag:
        if (t != "on" && t != "off") {
            error = "takes on or off, not " + t;
            return false;
        }
        v = t == "on";
        break;
    case Kind::Percent:
    case Kind::Minutes: {
        char* end = nullptr;
        long n = std::strtol(t.c_str(), &end, 10);
        // A coarse filter for trailing characters ("50%"), negatives and overflow. The key's own
        // range comes later: 150 passes here and fails validValue as a percentage.
        if (t.empty() || !end || *end || n < 0 || n > 1000) {
            error = "takes a number, not " + t;
            return false;
        }
        v = static_cast<int>(n);
        break;
    }
    case Kind::Folder: {
        std::error_code ec;
        // A relative path is resolved against the working directory, since validValue wants a
        // leading slash; empty stays empty.
        v = t.empty() || t[0] == '/' ? t : fs::absolute(t, ec).string();
        break;
    }
    }
    if (!validValue(key, v)) {
        error = info(key).kind == Kind::Minutes ? "takes 0, 10, 20 or 30 (minutes), not " + t
                                                : "takes 0 to 100, not " + t;
        return false;
    }
    return true;
}

// Holds for this run only, as writeUserFile saves nothing but the user layer. On a locked key the
// value is stored, but value() passes over it.
bool ParentSettings::setFromCommandLine(ParentKey key, const std::string& t, std::string& error) {
    Value v;
    if (!check(key, t, v, error)) return false;
    layers_[Layer::CommandLine].values[key] = v;
    notify(key);
    return true;
}

// With volume 80 in deploy and 50 in user the answer is 50; once locked, it is the system's value
// or else 80. The reference points into a layer or the table, so copy it before changing any
// layer.
const ParentSettings::Value& ParentSettings::value(ParentKey key) const {
    for (Layer l : {Layer::CommandLine, Layer::User, Layer::System, Layer::Deploy}) {
        if (isLocked(key) && (l == Layer::CommandLine || l == Layer::User)) continue;
        auto lit = layers_.find(l);
        if (lit == layers_.end()) continue;
        if (auto it = lit->second.values.find(key); it != lit->second.values.end()) return it->second;
    }
    return info(key).builtIn;
}

// Must follow the same order and lock rule as value(), or it would name the wrong layer. nullopt
// means the built-in value is in force.
std::optional<ParentSettings::Layer> ParentSettings::source(ParentKey key) const {
    for (Layer l : {Layer::CommandLine, Layer::User, Layer::System, Layer::Deploy}) {
        if (isLocked(key) && (l == Layer::CommandLine || l == Layer::User)) continue;
        auto lit = layers_.find(l);
        if (lit != layers_.end() && lit->second.values.count(key)) return l;
    }
    return std::nullopt;
}

// A key of another kind reads as false here, as 0 in number() and as an empty string in text().
bool ParentSettings::flag(ParentKey key) const {
    const Value& v = value(key);
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

int ParentSettings::number(ParentKey key) const {
    const Value& v = value(key);
    return std::holds_alternative<int>(v) ? std::get<int>(v) : 0;
}

std::string ParentSettings::text(ParentKey key) const {
    const Value& v = value(key);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

bool ParentSettings::isLocked(ParentKey key) const { return locked_[size_t(key)]; }

// False means nothing changed: the key is locked or the value unfit. A failed save still returns
// true, because the new value is in force for this run.
bool ParentSettings::change(ParentKey key, const Value& v) {
    if (isLocked(key) || !validValue(key, v)) return false;
    layers_[Layer::User].values[key] = v;
    // What the corner sets applies over a command-line value of this run too.
    layers_[Layer::CommandLine].values.erase(key);
    if (!writeUserFile()) log("parents: the change of \"%s\" holds for this run only", name(key));
    notify(key);
    return true;
}

bool ParentSettings::writeUserFile() {
    if (userFile_.empty()) return false;
    nlohmann::json j = nlohmann::json::object();
    // The text came from dump(), so it parses again. Unknown names cannot collide with the known
    // keys written next.
    for (auto& [k, text] : userUnknown_) j[k] = nlohmann::json::parse(text, nullptr, false);
    for (auto& entry : layers_[Layer::User].values) {
        const char* keyName = name(entry.first);
        std::visit([&](auto&& x) { j[keyName] = x; }, entry.second);
    }
    std::error_code ec;
    fs::path dir = fs::path(userFile_).parent_path();
    // ec keeps a failure from throwing; the outcome is judged by the write that follows.
    if (!dir.empty()) fs::create_directories(dir, ec);
    std::string error;
    if (!writeFileDurably(userFile_, j.dump(2) + "\n", userFile_ + ".bak", error)) {
        log("parents: %s", error.c_str());
        return false;
    }
    return true;
}

void ParentSettings::notify(ParentKey key) {
    // A copy: an observer may add another.
    auto observers = observers_;
    // An observer added during this loop is not called for the present change.
    for (auto& fn : observers) fn(key);
}

} // namespace tw
