#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace fs = std::filesystem;

namespace tw {

namespace {
// Strings are stored as JSON strings when they are valid UTF-8; anything else (a feed
// cut mid-character, stray bytes) is kept byte for byte as {"hex": "..."}.
bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) return false;
        for (int k = 1; k <= extra; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}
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
} // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault u;
    return &u;
}

void UserDefault::open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    setAside_.clear();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    bool ok = false;
    try {
        auto j = nlohmann::json::parse(ss.str());
        if (j.is_object()) {
            for (auto& [k, v] : j.items()) {
                if (v.is_boolean()) values_[k] = v.get<bool>();
                else if (v.is_number_integer()) values_[k] = v.get<int>();
                else if (v.is_string()) values_[k] = v.get<std::string>();
                else if (std::string b; v.is_object() && v.contains("hex") && v["hex"].is_string() &&
                                        fromHex(v["hex"].get<std::string>(), b))
                    values_[k] = b;
            }
            ok = true;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        values_.clear();
        // Keep the broken file for a look later, and start again from defaults.
        std::string aside = path + ".broken";
        for (int i = 1; fs::exists(aside, ec); ++i) aside = path + ".broken." + std::to_string(i);
        fs::rename(path, aside, ec);
        setAside_ = ec ? "" : aside;
        tw::log("settings: \"%s\" could not be read; set aside as \"%s\", using defaults", path.c_str(),
                setAside_.c_str());
    }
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
void UserDefault::set(const std::string& key, const T& v) {
    // The game writes its flags far more often than it changes them: the value already
    // held (of the same type) changes nothing, so nothing is copied and no flush follows.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, v);
    } else if (const T* held = std::get_if<T>(&it->second); held && *held == v) {
        return;
    } else {
        it->second = v;
    }
    dirty_ = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool v) {
    Trace::instance().emit("setting", {{"key", key}, {"type", "bool"}, {"value", v}});
    set(key, v);
}

void UserDefault::setIntegerForKey(const std::string& key, int v) {
    Trace::instance().emit("setting", {{"key", key}, {"type", "int"}, {"value", v}});
    set(key, v);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    Trace::instance().emit("setting", {{"key", key}, {"type", "string"}, {"value", v}});
    set<std::string>(key, v);
}

namespace {
bool writeAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool UserDefault::flush() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* str = std::get_if<std::string>(&v); str && !validUtf8(*str)) j[k] = {{"hex", toHex(*str)}};
        else std::visit([&](auto&& x) { j[k] = x; }, v);
    }
    std::string data = j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    fs::path target(path_);
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string tmp = (dir / ("." + target.filename().string() + ".tmp")).string();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        tw::log("settings: cannot write \"%s\": %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        tw::log("settings: cannot save \"%s\": %s", path_.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    dirty_ = false;
    return true;
}

} // namespace tw
