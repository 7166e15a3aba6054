#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/InFlight.h"

namespace tw {
class Context;
}

namespace tw::network {

struct DownloadTask {
    std::string requestURL;
    std::string storagePath;
    std::string identifier;
};

// Downloads files in the background, a few at a time, and reports each task on the main
// thread. A file is written next to its destination under a temporary name and renamed
// into place only when it arrived whole with a 2xx status and within the size cap; a
// failed task leaves whatever was at the destination before.
//
// One pair of callbacks per downloader. Replace it whenever you like: a report goes to
// the pair installed when it is delivered, not the one installed when the task started.
// Create it, the tasks and the callbacks on the main thread.
class FileDownloader {
public:
    // errorCode of onTaskError; errorCodeInternal says more, as noted.
    enum Error : int {
        kErrorTransfer = 1,    // refused, unreachable, timed out, bad scheme; internal: the CURLcode
        kErrorHttpStatus = 2,  // the server answered with a non-2xx status; internal: the status
        kErrorTooLarge = 3,    // the file grew beyond the cap; internal: 0
        kErrorFile = 4,        // the destination could not be written; internal: errno
        kErrorRejected = 5,    // the file arrived but the check refused it; internal: 0
    };

    // Downloads through the context's network switch, traces each task, reports through
    // its main queue; the context outlives the downloader.
    explicit FileDownloader(Context& ctx);
    ~FileDownloader();
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal,
                       const std::string& errorStr)>
        onTaskError;

    // Looks at each file that arrived whole before it replaces the one at its destination
    // (a picture that does not decode must not take the place of one that does); false
    // refuses it, with the reason in `why`. Runs where the transfer ends (a download
    // thread, or a page's main thread). Set it before the first task.
    using FileCheck = std::function<bool(const std::string& path, std::string& why)>;
    void setFileCheck(FileCheck check) { check_ = std::move(check); }

    // Apply to tasks that start afterwards.
    void setTimeoutForConnect(int seconds);
    void setTimeoutForRead(int seconds);
    void setMaxFileSize(uint64_t bytes) { maxFileSize_ = bytes; }
    uint64_t getMaxFileSize() const { return maxFileSize_; }

    static constexpr int kMaxConcurrentTasks = 3;
    static constexpr int kDefaultConnectTimeout = 10;
    static constexpr int kDefaultReadTimeout = 30;
    static constexpr uint64_t kDefaultMaxFileSize = 8 * 1024 * 1024;

    // What a task came to.
    struct Outcome {
        bool ok = false;
        int errorCode = 0, errorCodeInternal = 0;
        std::string errorStr;
    };

private:
    struct Shared {
        std::atomic<bool> alive{true};
        FileDownloader* owner = nullptr;
    };

    void run();
    void stop();
    struct Queued {
        std::shared_ptr<const DownloadTask> task;
        std::shared_ptr<detail::InFlightToken> inFlight;
    };
    void start(Queued queued, std::function<void()> then);
    void startQueued();
    void report(Queued queued, Outcome outcome);
    static void report(const std::shared_ptr<Shared>& shared, Queued queued, Outcome outcome);

    Context& ctx_;
    std::shared_ptr<Shared> shared_;
    std::atomic<int> connectTimeout_{kDefaultConnectTimeout};
    std::atomic<int> readTimeout_{kDefaultReadTimeout};
    std::atomic<uint64_t> maxFileSize_{kDefaultMaxFileSize};
    std::atomic<bool> cancel_{false};
    FileCheck check_;

    std::mutex mu_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;  // started with the first task, where transfers block
    int active_ = 0;                    // transfers under way without workers
    int exitStopId_ = 0;
};

} // namespace tw::network
