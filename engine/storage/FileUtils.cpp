#include "engine/storage/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tw {

namespace {
std::string withSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}
} // namespace

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    // Made absolute once, here: every path handed out is then absolute, and a path already
    // resolved is never looked up below the root a second time.
    std::error_code ec;
    fs::path abs = root.empty() ? fs::path() : fs::absolute(root, ec).lexically_normal();
    root_ = withSlash(ec ? root : abs.string());
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withSlash(path));
    cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (auto& p : paths) searchPaths_.push_back(withSlash(p));
    cache_.clear();
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isFileExist(name) ? name : "";
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::string found;
    if (isFileExist(root_ + name)) {
        found = root_ + name;
    } else {
        for (auto& sp : searchPaths_) {
            std::string base = sp.front() == '/' ? sp : root_ + sp;
            if (isFileExist(base + name)) {
                found = base + name;
                break;
            }
        }
    }
    if (!found.empty()) cache_[name] = found;
    return found;
}

const std::string* FileUtils::resolvedPath(const std::string& name) const {
    auto it = cache_.find(name);
    return it == cache_.end() ? nullptr : &it->second;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return "";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Absolute, like the root: a path under it (the photo, a downloaded picture) is handed
    // to loaders that take a relative name for an asset to look up, not a file to open.
    std::error_code ec;
    fs::path abs = dir.empty() ? fs::path() : fs::absolute(dir, ec).lexically_normal();
    writable_ = withSlash(ec ? dir : abs.string());
    fs::create_directories(writable_, ec);
}

} // namespace tw
