#pragma once
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/base/Worker.h"

namespace tw {

class Context;

// The persistent settings store: bools, integers and strings by key.
//
// Writes stay in memory and are saved at most once a second (kFramesBetweenSaves frames of
// the frame loop; a change after a quiet second is saved at the end of its frame), when the
// frame loop stops (background) and at exit. Writing the value a key already holds changes
// nothing. A save copies the values on the main thread and hands the copy to the store's
// writer, a thread of its own, so no frame waits for the disk; the writer writes a new file
// beside the old one, syncs it, renames it over the old one and syncs the directory, so a
// crash leaves either the old or the new state; just before the rename, the file being
// replaced becomes the backup ("settings.json.bak"). A change is on disk once the writer
// has said so: isDirty() turns false with its answer, which comes with a later frame.
// flush() hands over what changed and waits for the writer: when it returns true,
// everything written before it is on disk.
//
// A file that cannot be read (damaged, too large, not a regular file) is set aside and the
// store starts from the backup, else from defaults. A folder that cannot be written is
// logged once and tried again with a back-off. The file is kept within what a launch reads
// (8 MiB): a write that would take it past that is refused on its own, with a log line,
// and the key keeps its value; every other key goes on being saved.
class UserDefault {
public:
    // Reports its writes to the context's trace; its writer answers through the context's
    // main queue. Ends once the writer has written what it was handed.
    explicit UserDefault(Context& ctx);
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Points the store at a file and loads it (the driver does this at start-up), after
    // the writes handed over for the file before it are done.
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

    // Something written is not known to be on disk yet.
    bool isDirty() const { return dirty_ || !writes_.empty(); }
    // Once a frame, at its end (the engine has the Director call it): hands what changed to the writer
    // when a second has passed since the last save began and the writer has answered for
    // it; after a failed save, when its back-off has passed too.
    void saveIfDue();
    // Hands what changed to the writer at once, without waiting for it (the app goes to
    // the background, where no frame may come for a long time).
    void saveNow();
    // Hands the values to the writer and waits until they are on disk; false when the file
    // could not be written (the state stays in memory and the next save tries again).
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
    // At most one save a second of the frame loop (1/30 s a frame).
    static constexpr int kFramesBetweenSaves = 30;

private:
    using Value = std::variant<bool, int, std::string>;
    template <class T>
    bool set(const std::string& key, const T& v);
    // What one key and its value add to the file, at most.
    static size_t entryBytes(const std::string& key, const Value& v);
    static constexpr size_t kEmptyFileBytes = 4;  // "{}" and the line ends

    using Values = std::map<std::string, Value>;
    // A save handed to the writer; the writer fills in the outcome.
    struct Save {
        bool ok = false;
        std::string error;
    };

    Context& ctx_;
    std::string path_;
    Values values_;
    size_t bytes_ = kEmptyFileBytes;  // the file's size as the values stand, at most
    bool dirty_ = false;
    std::string setAside_;
    bool restored_ = false;
    int failures_ = 0;        // failed saves in a row
    int retryAfter_ = 0;      // frames from the last save to the next try after a failure
    int sinceSave_ = kFramesBetweenSaves;  // frames since the last save was handed over
    std::deque<std::shared_ptr<Save>> writes_;  // handed over, outcome not yet taken
    Worker writer_;

    void setAsideBroken(const std::string& why);
    void restoreBackup();
    std::shared_ptr<Save> handOver();
    // Takes the outcomes of the saves handed over up to `last` (all done by then: the
    // writer runs them in order); nothing when they were taken already.
    void takeOutcomes(const Save* last);
    void writeFailed(const std::string& what);
};

} // namespace tw
