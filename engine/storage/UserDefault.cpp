#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include <utf8.h>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/storage/BoundedRead.h"
#include "engine/storage/DurableWrite.h"
#include "engine/base/Trace.h"

namespace fs = std::filesystem;

namespace tw {

namespace {
// Strings are stored as JSON strings when they are valid UTF-8 (checked exactly: no
// overlong forms, surrogates or code points past U+10FFFF, which a JSON writer would turn
// into replacement characters); anything else (a feed cut mid-character, stray bytes) is
// kept byte for byte as {"hex": "..."}.
bool validUtf8(const std::string& s) { return utf8::is_valid(s.begin(), s.end()); }

// A settings file is a few kilobytes. A file past this is not ours to read whole at every
// launch, and no write may make one.
constexpr size_t kMaxSettingsBytes = UserDefault::kMaxFileBytes;

// Bytes of a string written as a JSON string (UTF-8 kept as it is, controls escaped).
size_t jsonStringBytes(const std::string& s) {
    size_t n = 2;
    for (unsigned char c : s) {
        if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') n += 2;
        else if (c < 0x20) n += 6;
        else n += 1;
    }
    return n;
}

// Longest pause between two attempts to save after a failure, in frames (about 8 s).
constexpr int kMaxRetryFrames = 256;

std::string toHex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
bool fromHex(const std::string& h, std::string& out) {
    if (h.size() % 2) return false;
    auto val = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    out.clear();
    for (size_t i = 0; i < h.size(); i += 2) {
        int a = val(h[i]), b = val(h[i + 1]);
        if (a < 0 || b < 0) return false;
        out += static_cast<char>(a * 16 + b);
    }
    return true;
}
// Reads a settings file's text into `out`; false when it is not a settings file.
bool parseSettings(const std::string& text, std::map<std::string, std::variant<bool, int, std::string>>& out) {
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return false;
    for (auto& [k, v] : j.items()) {
        if (v.is_boolean()) {
            out[k] = v.get<bool>();
        } else if (v.is_number_integer()) {
            // Only what the store itself writes: an integer outside int's range is dropped,
            // never converted into another number.
            if (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                       : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                             v.get<int64_t>() <= std::numeric_limits<int>::max())
                out[k] = static_cast<int>(v.get<int64_t>());
        } else if (v.is_string()) {
            out[k] = v.get<std::string>();
        } else if (std::string b; v.is_object() && v.contains("hex") && v["hex"].is_string() &&
                                  fromHex(v["hex"].get<std::string>(), b)) {
            out[k] = b;
        }
    }
    return true;
}

// The file's text: one JSON object, keys in order, one per line.
std::string settingsText(const std::map<std::string, std::variant<bool, int, std::string>>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, v] : values) {
        const std::string& k = key;  // a lambda may not take a structured binding (clang 14)
        if (auto* str = std::get_if<std::string>(&v); str && !validUtf8(*str)) j[k] = {{"hex", toHex(*str)}};
        else std::visit([&](auto&& x) { j[k] = x; }, v);
    }
    return j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace

UserDefault::UserDefault(Context& ctx) : ctx_(ctx), writer_(ctx.getMainQueue()) {}

void UserDefault::open(const std::string& path) {
    // What was handed over for the file before is written (and its outcome taken) before
    // this one is read: it may be the same file.
    writer_.waitIdle();
    if (!writes_.empty()) takeOutcomes(writes_.back().get());
    path_ = path;
    values_.clear();
    dirty_ = false;
    setAside_.clear();
    restored_ = false;
    failures_ = 0;
    retryAfter_ = 0;
    sinceSave_ = kFramesBetweenSaves;
    bytes_ = kEmptyFileBytes;
    BoundedRead main = readBoundedFile(path, kMaxSettingsBytes);
    if (!(main.ok() && parseSettings(main.data, values_))) {
        values_.clear();
        if (main.status != BoundedRead::Status::Missing) setAsideBroken(main.ok() ? "does not parse" : main.why);
        restoreBackup();
    }
    for (auto& [k, v] : values_) bytes_ += entryBytes(k, v);
}

size_t UserDefault::entryBytes(const std::string& key, const Value& v) {
    // Indentation, ": ", "," and the line end; a string that is not UTF-8 goes as hex in
    // an object of its own, over three lines.
    size_t n = jsonStringBytes(key) + 6;
    if (auto* str = std::get_if<std::string>(&v)) {
        n += validUtf8(*str) ? jsonStringBytes(*str) : 2 * str->size() + 20;
    } else {
        n += 11;  // "false", or an int with its sign
    }
    return n;
}

void UserDefault::setAsideBroken(const std::string& why) {
    // Keep the broken file (or whatever stands in its place) for a look later.
    std::error_code ec;
    std::string aside = path_ + ".broken";
    for (int i = 1; fs::exists(fs::symlink_status(aside, ec)); ++i) aside = path_ + ".broken." + std::to_string(i);
    fs::rename(path_, aside, ec);
    setAside_ = ec ? "" : aside;
    tw::log("settings: \"%s\" could not be read (%s); set aside as \"%s\"", path_.c_str(), why.c_str(),
            setAside_.c_str());
}

std::string UserDefault::backupPath() const { return path_ + ".bak"; }

void UserDefault::restoreBackup() {
    // The copy taken before the last replace: losing a damaged file costs at most the
    // last flush. Written back at the next flush.
    BoundedRead bak = readBoundedFile(backupPath(), kMaxSettingsBytes);
    if (bak.ok() && parseSettings(bak.data, values_)) {
        restored_ = true;
        dirty_ = true;
        tw::log("settings: restored \"%s\" from its backup", path_.c_str());
        return;
    }
    values_.clear();
    if (!setAside_.empty() || bak.status != BoundedRead::Status::Missing)
        tw::log("settings: no good backup of \"%s\"; using defaults", path_.c_str());
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    if (auto* i = std::get_if<int>(&it->second)) return *i != 0;
    return def;
}

int UserDefault::getIntegerForKey(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    return def;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}

template <class T>
bool UserDefault::set(const std::string& key, const T& v) {
    // The game writes its flags far more often than it changes them: the value already
    // held (of the same type) changes nothing, so nothing is copied and no flush follows.
    auto it = values_.find(key);
    if (it != values_.end())
        if (const T* held = std::get_if<T>(&it->second); held && *held == v) return true;
    // One value from outside must not cost every other key its place on disk: a write
    // the file cannot take is refused alone.
    const size_t before = it == values_.end() ? 0 : entryBytes(key, it->second);
    const size_t after = entryBytes(key, Value(v));
    if (bytes_ - before + after > kMaxSettingsBytes) {
        tw::log("settings: \"%.100s\" not saved: %zu bytes would take \"%s\" past %zu", key.c_str(), after,
                path_.c_str(), kMaxSettingsBytes);
        return false;
    }
    bytes_ = bytes_ - before + after;
    if (it == values_.end()) values_.emplace(key, v);
    else it->second = v;
    dirty_ = true;
    return true;
}

bool UserDefault::setBoolForKey(const std::string& key, bool v) {
    if (!set(key, v)) return false;
    ctx_.getTrace().emit("setting", {{"key", key}, {"type", "bool"}, {"value", v}});
    return true;
}

bool UserDefault::setIntegerForKey(const std::string& key, int v) {
    if (!set(key, v)) return false;
    ctx_.getTrace().emit("setting", {{"key", key}, {"type", "int"}, {"value", v}});
    return true;
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    if (!set<std::string>(key, v)) return false;
    ctx_.getTrace().emit("setting", {{"key", key}, {"type", "string"}, {"value", v}});
    return true;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    bytes_ -= entryBytes(key, it->second);
    values_.erase(it);
    dirty_ = true;
}


void UserDefault::writeFailed(const std::string& what) {
    // Once, not once a save: a full disk or a read-only folder stays that way for a while.
    if (failures_ == 0) tw::log("settings: %s; retrying now and then", what.c_str());
    ++failures_;
    retryAfter_ = std::min(kMaxRetryFrames, 1 << std::min(failures_, 8));
}

void UserDefault::saveIfDue() {
    if (sinceSave_ < std::numeric_limits<int>::max()) ++sinceSave_;
    // One save at a time: what changes meanwhile goes with the next one.
    if (!dirty_ || !writes_.empty()) return;
    if (sinceSave_ < std::max(kFramesBetweenSaves, failures_ > 0 ? retryAfter_ : 0)) return;
    handOver();
}

void UserDefault::saveNow() {
    if (dirty_) handOver();
}

bool UserDefault::flush() {
    std::shared_ptr<Save> save = handOver();
    if (!save) return true;
    writer_.waitIdle();
    takeOutcomes(save.get());
    return save->ok;
}

std::shared_ptr<UserDefault::Save> UserDefault::handOver() {
    dirty_ = false;
    if (path_.empty()) return nullptr;
    sinceSave_ = 0;
    auto save = std::make_shared<Save>();
    writes_.push_back(save);
    // The copy is all the writer touches; the text is made there, off the frame.
    writer_.post([this, save, values = values_, path = path_, backup = backupPath()]() -> Worker::Answer {
        std::string data = settingsText(values);
        if (data.size() > kMaxSettingsBytes)
            save->error = "\"" + path + "\" would be " + std::to_string(data.size()) + " bytes, more than a launch reads";
        else
            save->ok = writeFileDurably(path, data, backup, save->error);
        return [this, save] { takeOutcomes(save.get()); };
    });
    return save;
}

void UserDefault::takeOutcomes(const Save* last) {
    bool pending = false;
    for (const auto& s : writes_) pending |= s.get() == last;
    while (pending && !writes_.empty()) {
        std::shared_ptr<Save> s = writes_.front();
        writes_.pop_front();
        if (s->ok) {
            if (failures_ > 0) tw::log("settings: saved \"%s\" again after %d failed attempts", path_.c_str(), failures_);
            failures_ = 0;
        } else {
            // Not on disk: what it held goes with the next save.
            dirty_ = true;
            writeFailed(s->error);
        }
        if (s.get() == last) break;
    }
}

} // namespace tw
