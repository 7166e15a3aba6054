#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

// Where assets are found and where the game may write.
//
// A name is resolved by trying the asset root and then each search path (relative to
// the root, in the order appended). Absolute paths are taken as they are.
class FileUtils {
public:
    FileUtils() = default;
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    void setDefaultResourceRootPath(const std::string& root);
    const std::string& getDefaultResourceRootPath() const { return root_; }
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of an existing file, or "" when it is nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    // The full path of a relative name resolved before, without a copy or a look at the
    // disk; null when it has not been resolved since the search paths last changed.
    const std::string* resolvedPath(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    std::string getStringFromFile(const std::string& name) const;

    // Absolute (a relative folder is taken from the working directory when set), and always
    // ends with a separator.
    std::string getWritablePath() const { return writable_; }
    void setWritablePath(const std::string& dir);

private:
    std::string root_;
    std::vector<std::string> searchPaths_;  // each ends with '/'
    std::string writable_ = "./";
    mutable std::unordered_map<std::string, std::string> cache_;
};

} // namespace tw
