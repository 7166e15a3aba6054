#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tw {
class Context;
}
namespace tw::network {
class FileDownloader;
class HttpClient;
class HttpResponse;
} // namespace tw::network

// The promotion feed client and image cache. It fetches the banner feed and the
// more-apps feed, keeps their names, links and image addresses in the settings store,
// and downloads the promoted apps' images into the writable directory. It reports only
// through the settings store; the promotion screens read from there when they are built.
// It keeps what the screens show (one banner, eleven apps), each value bounded, and not
// the feeds' text; when it takes a feed it removes what an earlier feed left beyond it,
// pictures included: what a tile shows and what it opens come from the same feed. A picture replaces the one on disk
// only when it decodes whole.
//
// All of it runs on the main thread: the HTTP client and the downloader deliver there.
// The one instance (GameServices::getPromotion) lives as long as the context; answers
// still on their way when it ends are dropped with the context's main queue.
class Promotion {
public:
    // Downloads with a downloader of the context's.
    explicit Promotion(tw::Context& ctx);
    ~Promotion();

    // Ask for a feed unless its images are already arriving ("downloadBigBanner",
    // "downloadmoreapps"); the answer comes on a later frame.
    void callForLinks();
    void callforMoreApps();

    void onHttpRequestCompletedBigBanner(tw::network::HttpClient* client, tw::network::HttpResponse* response);
    void onHttpRequestCompletedMoreApps(tw::network::HttpClient* client, tw::network::HttpResponse* response);

    // Values of the elements named `tag`, in document order. Not an XML parser: the text
    // between "<tag...>" and the next "</tag" is taken as it stands, so attributes are
    // skipped, markup inside a value stays in it, "name" also matches "<names>", and an
    // element left open ends the list.
    static std::vector<std::string> getData(const std::string& document, std::string tag);

    // Image batches. Entry i of `urls` goes to the writable directory under fileNames[i];
    // `label` only names the batch. Each batch installs its own pair of callbacks on the
    // one shared downloader, replacing the pair of the batch before.
    void downloadImageFromUrlForNewClient(std::vector<std::string> urls, std::vector<std::string> fileNames,
                                          std::string label);
    void downloadImageMoreAppFromUrl(std::vector<std::string> urls, std::vector<std::string> fileNames,
                                     std::string label);

    std::shared_ptr<tw::network::FileDownloader> downloader;
    int completedDownloads;  // every download callback of either batch, never reset
    std::vector<std::string> bannerNames, bannerPortraits, bannerLandscapes, bannerLinks, bannerShowAds;
    std::vector<std::string> moreAppNames, moreAppImages, moreAppLinks, moreAppShowAds;

    static constexpr int kMoreAppTiles = 11;
    static constexpr int kConnectTimeoutSeconds = 4;
    static constexpr const char* kBannerFeedPath = "/mobileGameAd.xml";
    static constexpr const char* kMoreAppsFeedPath = "/mobileGameAd2.xml";

private:
    // The body as text up to its first zero byte, without control characters and cut to
    // 16 KiB; "" when the request failed or the text is empty. A usable text removes what
    // `key` (the feed's text key) still holds from earlier versions, which kept the whole
    // text there, or the "NULL" of a failed download.
    static std::string feedText(tw::network::HttpResponse* response, const char* key);
    void request(const char* doneFlag, const char* path, void (Promotion::*handler)(tw::network::HttpClient*,
                                                                                      tw::network::HttpResponse*));
    // Path keys, completion flags and tasks of one batch; false when there is no downloader.
    bool startBatch(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                    std::string (*doneKey)(int), std::string (*pathKey)(int));
    void onDownloadError();
};

