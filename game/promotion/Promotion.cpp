#include "game/promotion/Promotion.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/net/FileDownloader.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/parents/ParentSettings.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/SettingsKeys.h"

using namespace tw;
using tw::network::DownloadTask;
using tw::network::HttpClient;
using tw::network::HttpRequest;
using tw::network::HttpResponse;

namespace {

UserDefault* store() { return UserDefault::getInstance(); }

// Images come from the web and nowhere else; a feed naming file:// or anything other
// than http(s) is not followed (the downloader would refuse it too, but later and as an
// error that counts against the feed).
bool isWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

} // namespace

Promotion* Promotion::s_instance = nullptr;

Promotion* Promotion::instance() {
    if (!s_instance) s_instance = new Promotion();
    return s_instance;
}

Promotion::Promotion() : downloader(std::make_shared<network::FileDownloader>()), completedDownloads(0) {}

Promotion::~Promotion() = default;

// ---------------------------------------------------------------- feeds

void Promotion::request(const char* doneFlag, const char* path,
                        void (Promotion::*handler)(HttpClient*, HttpResponse*)) {
    if (store()->getBoolForKey(doneFlag, false)) return;
    // A build or a family may switch the promotion (or the network) off: then nothing is
    // asked for at all.
    if (!ParentSettings::instance().promotionShown()) return;
    auto req = HttpRequest::create();
    req->setRequestType(HttpRequest::Type::GET);
    req->setUrl(DeploymentSettings::instance().promoBase() + path);
    req->setResponseCallback([this, handler](HttpClient* c, HttpResponse* r) { (this->*handler)(c, r); });
    req->setTag("Get Response");
    HttpClient::getInstance()->send(req);
    HttpClient::getInstance()->setTimeoutForConnect(kConnectTimeoutSeconds);
}

void Promotion::callForLinks() {
    request(keys::kBannerDone, kBannerFeedPath, &Promotion::onHttpRequestCompletedBigBanner);
}

void Promotion::callforMoreApps() {
    request(keys::kMoreAppsDone, kMoreAppsFeedPath, &Promotion::onHttpRequestCompletedMoreApps);
}

std::string Promotion::keepFeed(HttpResponse* response, const char* key) {
    // The client keeps bodies within its size cap; a failed or cut-off transfer has none.
    std::vector<char>* body = response->getResponseData();
    body->push_back('\0');
    std::string text(body->data());
    // Failures are silent: the next screen that wants the feed asks again.
    if (!response->isSucceed() || text.empty()) return "";
    // What is parsed is what the store kept.
    store()->setStringForKey(key, text);
    return store()->getStringForKey(key);
}

void Promotion::onHttpRequestCompletedBigBanner(HttpClient*, HttpResponse* response) {
    const std::string doc = keepFeed(response, keys::kBannerFeed);
    if (doc.empty()) return;

    bannerNames = getData(doc, "name");
    bannerPortraits = getData(doc, "portrait");
    bannerLandscapes = getData(doc, "landscape");
    bannerLinks = getData(doc, "link");
    bannerShowAds = getData(doc, "showAd");
    if (bannerNames.empty() || bannerPortraits.empty() || bannerLandscapes.empty() || bannerLinks.empty()) {
        log("promotion: banner feed lacks names, pictures or a link");
        return;
    }
    // A feed with a single name stores that one and leaves "gameName1" alone.
    for (size_t i = 0; i < std::min<size_t>(2, bannerNames.size()); ++i)
        store()->setStringForKey(keys::bannerName(static_cast<int>(i)), bannerNames[i]);
    store()->setStringForKey(keys::kBannerLink, bannerLinks[0]);
    store()->setBoolForKey(keys::kBannerDone, false);
    downloadImageFromUrlForNewClient({bannerPortraits[0], bannerLandscapes[0]}, {"gameName0.jpg", "gameName1.jpg"},
                                     "portrait1");
}

void Promotion::onHttpRequestCompletedMoreApps(HttpClient*, HttpResponse* response) {
    const std::string doc = keepFeed(response, keys::kMoreAppsFeed);
    if (doc.empty()) return;

    moreAppNames = getData(doc, "name");
    moreAppImages = getData(doc, "image");
    moreAppLinks = getData(doc, "link");
    moreAppShowAds = getData(doc, "showAd");
    if (moreAppNames.empty() || moreAppImages.empty() || moreAppLinks.empty()) {
        log("promotion: more-apps feed lacks names, images or links");
        return;
    }
    for (size_t i = 0; i < moreAppNames.size(); ++i) {
        store()->setStringForKey(keys::moreAppName(static_cast<int>(i)), moreAppNames[i]);
        // A name without a link gets an empty one rather than a link left from an
        // earlier feed, which would open some other app.
        store()->setStringForKey(keys::moreAppLink(static_cast<int>(i)), i < moreAppLinks.size() ? moreAppLinks[i] : "");
    }
    store()->setBoolForKey(keys::kMoreAppsDone, false);

    const size_t images = std::min<size_t>(kMoreAppTiles, moreAppImages.size());
    std::vector<std::string> urls(moreAppImages.begin(), moreAppImages.begin() + static_cast<long>(images));
    std::vector<std::string> files;
    for (int i = 0; i < kMoreAppTiles; ++i) files.push_back(keys::moreAppName(i) + ".jpg");
    // Tiles the feed has no image for show the screen's own picture, not a file left
    // from an earlier feed.
    for (size_t i = images; i < static_cast<size_t>(kMoreAppTiles); ++i)
        store()->setStringForKey(keys::moreAppImagePath(static_cast<int>(i)), "");
    downloadImageMoreAppFromUrl(urls, files, "moreappsimages");
}

std::vector<std::string> Promotion::getData(const std::string& document, std::string tag) {
    std::vector<std::string> values;
    const std::string open = "<" + tag, close = "</" + tag;
    size_t pos = 0;
    for (;;) {
        size_t start = document.find(open, pos);
        if (start == std::string::npos) return values;
        size_t gt = document.find('>', start);
        if (gt == std::string::npos) return values;
        size_t end = document.find(close, gt + 1);
        if (end == std::string::npos) return values;
        values.push_back(document.substr(gt + 1, end - gt - 1));
        pos = end;
    }
}

// ---------------------------------------------------------------- image cache

bool Promotion::startBatch(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                           std::string (*doneKey)(int), std::string (*pathKey)(int)) {
    if (!downloader) return false;
    store()->setBoolForKey(keys::kLoadingImages, true);
    const std::string dir = FileUtils::getInstance()->getWritablePath();
    const size_t n = std::min(urls.size(), fileNames.size());
    for (size_t i = 0; i < n; ++i) {
        const int index = static_cast<int>(i);
        store()->setBoolForKey(doneKey(index), false);
        if (!isWebAddress(urls[i])) {
            log("promotion: image address refused: %.200s", urls[i].c_str());
            store()->setStringForKey(pathKey(index), "");
            continue;
        }
        store()->setStringForKey(pathKey(index), dir + fileNames[i]);
        downloader->createDownloadFileTask(urls[i], dir + fileNames[i], "");
    }
    return true;
}

void Promotion::downloadImageFromUrlForNewClient(std::vector<std::string> urls, std::vector<std::string> fileNames,
                                                 std::string) {
    if (!startBatch(urls, fileNames, keys::bannerImageDone, keys::bannerImagePath)) return;
    downloader->onFileTaskSuccess = [this](const DownloadTask&) {
        ++completedDownloads;
        store()->setBoolForKey(keys::bannerImageDone(0), true);
        store()->setBoolForKey(keys::bannerImageDone(1), true);
        store()->setBoolForKey(keys::kInternetOff, true);
        store()->setBoolForKey(keys::kBannerDone, true);
    };
    downloader->onTaskError = [this](const DownloadTask&, int, int, const std::string&) { onDownloadError(); };
}

void Promotion::downloadImageMoreAppFromUrl(std::vector<std::string> urls, std::vector<std::string> fileNames,
                                            std::string) {
    if (!startBatch(urls, fileNames, keys::moreAppImageDone, keys::moreAppImagePath)) return;
    downloader->onFileTaskSuccess = [this](const DownloadTask& task) {
        ++completedDownloads;
        store()->setBoolForKey(keys::kMoreAppsDone, true);
        for (int i = 0; i < kMoreAppTiles; ++i) store()->setBoolForKey(keys::moreAppImageDone(i), true);
        store()->setBoolForKey(keys::kInternetOff, true);
        log("promotion: downloaded %s", task.storagePath.c_str());
    };
    downloader->onTaskError = [this](const DownloadTask&, int, int, const std::string&) { onDownloadError(); };
}

void Promotion::onDownloadError() {
    ++completedDownloads;
    log("Error !!");
    // Only the first two callbacks of the run decide: the first resets the banner feed,
    // the second the more-apps feed, whichever batch the failed task belonged to.
    if (completedDownloads == 1) {
        store()->setStringForKey(keys::kBannerFeed, "NULL");
        store()->setBoolForKey(keys::kBannerDone, false);
    } else if (completedDownloads == 2) {
        store()->setStringForKey(keys::kMoreAppsFeed, "NULL");
        store()->setBoolForKey(keys::kMoreAppsDone, false);
    }
}
