#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace tw {

// The persistent settings store: bools, integers and strings by key.
//
// Writes stay in memory and are flushed at the end of a frame in which something
// changed, when the frame loop stops (background) and at exit: at most once a frame.
// Writing the value a key already holds changes nothing. A flush writes a new file
// beside the old one, syncs it, renames it over the old one and syncs the directory, so
// a crash leaves either the old or the new state; just before the rename, the file being replaced becomes the
// backup ("settings.json.bak"). A file that cannot be read (damaged, too large, not a
// regular file) is set aside and the store starts from the backup, else from defaults.
// A folder that cannot be written is logged once and tried again with a back-off.
// The file is kept within what a launch reads (8 MiB): a write that would take it past
// that is refused on its own, with a log line, and the key keeps its value; every other
// key goes on being saved.
class UserDefault {
public:
    static UserDefault* getInstance();

    // Points the store at a file and loads it (the driver does this at start-up).
    void open(const std::string& path);
    const std::string& path() const { return path_; }

    bool getBoolForKey(const std::string& key, bool def = false) const;
    int getIntegerForKey(const std::string& key, int def = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    // False when the write was refused (the file would grow past its cap).
    bool setBoolForKey(const std::string& key, bool v);
    bool setIntegerForKey(const std::string& key, int v);
    bool setStringForKey(const std::string& key, const std::string& v);
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void deleteValueForKey(const std::string& key);

    bool isDirty() const { return dirty_; }
    void flushIfDirty() { if (dirty_ && retryDue()) flush(); }
    // Returns false when the file could not be written (the state stays in memory and
    // the next flush tries again).
    bool flush();
    // Forget everything in memory without touching the file (tests).
    void clearInMemory() {
        values_.clear();
        bytes_ = kEmptyFileBytes;
        dirty_ = false;
    }

    // Path a broken file was moved to by the last open(), or "".
    const std::string& setAsidePath() const { return setAside_; }
    // Whether the last open() took the values from the backup.
    bool restoredFromBackup() const { return restored_; }
    std::string backupPath() const;

    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;

private:
    using Value = std::variant<bool, int, std::string>;
    template <class T>
    bool set(const std::string& key, const T& v);
    // What one key and its value add to the file, at most.
    static size_t entryBytes(const std::string& key, const Value& v);
    static constexpr size_t kEmptyFileBytes = 4;  // "{}" and the line ends

    std::string path_;
    std::map<std::string, Value> values_;
    size_t bytes_ = kEmptyFileBytes;  // the file's size as the values stand, at most
    bool dirty_ = false;
    std::string setAside_;
    bool restored_ = false;
    int failures_ = 0;  // failed flushes in a row
    int retryIn_ = 0;   // frames until the next try after a failure

    void setAsideBroken(const std::string& why);
    void restoreBackup();
    bool retryDue();
    void writeFailed(const std::string& what);
};

} // namespace tw
