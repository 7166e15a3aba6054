#include "game/promotion/Promotion.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/net/FileDownloader.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PictureCheck.h"
#include "engine/storage/UserDefault.h"
#include "game/parents/ParentSettings.h"
#include "game/promotion/PromotedApp.h"
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"
#include "game/services/SettingsKeys.h"

using namespace tw;
using tw::network::DownloadTask;
using tw::network::HttpClient;
using tw::network::HttpRequest;
using tw::network::HttpResponse;

namespace {

UserDefault* store() { return &Context::getCurrent().getUserDefault(); }

// Images come from the web and nowhere else; a feed naming file:// or anything other
// than http(s) is not followed (the downloader would refuse it too, but later and as an
// error that counts against the feed).
bool isWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// What the store keeps of the feeds. A feed of eleven apps is about 2 KB: a longer one is
// kept (and read) only as far as its first 16 KiB, so one feed cannot crowd the settings.
constexpr size_t kMaxKeptFeedBytes = 16 * 1024;
constexpr size_t kMaxNameBytes = 256;
constexpr size_t kMaxAddressBytes = 4096;

// A value from a feed as the store keeps it: control characters other than tabs and line
// breaks dropped (each would take six bytes in the file), cut to `cap` bytes between
// characters.
std::string cleaned(std::string_view s, size_t cap) {
    std::string out;
    out.reserve(std::min(s.size(), cap));
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) continue;
        out += ch;
        // The cut below looks no further than the byte after the cap: the rest of a long
        // feed is not even read.
        if (out.size() > cap) break;
    }
    if (out.size() > cap) {
        size_t cut = cap;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

// A link or a picture's address: whole or not at all, since a cut one leads elsewhere.
// Cleaned uncut, then measured: a cut between characters could end at or under the
// limit and pass for whole.
std::string address(const std::string& s) {
    if (s.size() <= kMaxAddressBytes) return cleaned(s, kMaxAddressBytes);
    std::string a = cleaned(s, s.size());
    return a.size() > kMaxAddressBytes ? "" : a;
}

// A file of an earlier feed must not stand in for this feed's picture.
void removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) log("promotion: cannot remove %s", path.c_str());
}

} // namespace

Promotion::Promotion(Context& ctx) : downloader(std::make_shared<network::FileDownloader>(ctx)), completedDownloads(0) {
    // A picture that does not decode (cut off, damaged) does not replace the one there, and
    // counts as a failed download.
    downloader->setFileCheck([](const std::string& path, std::string& why) {
        return pictureIsWhole(path, kMaxPromotedPictureSide, why);
    });
}

Promotion::~Promotion() = default;

// ---------------------------------------------------------------- feeds

void Promotion::request(const char* doneFlag, const char* path,
                        void (Promotion::*handler)(HttpClient*, HttpResponse*)) {
    if (store()->getBoolForKey(doneFlag, false)) return;
    // A build or a family may switch the promotion (or the network) off: then nothing is
    // asked for at all.
    if (!GameServices::getCurrent().getParentSettings().promotionShown()) return;
    auto req = HttpRequest::create();
    req->setRequestType(HttpRequest::Type::GET);
    req->setUrl(GameServices::getCurrent().getDeploymentSettings().promoBase() + path);
    req->setResponseCallback([this, handler](HttpClient* c, HttpResponse* r) { (this->*handler)(c, r); });
    req->setTag("Get Response");
    Context::getCurrent().getHttpClient().send(req);
    Context::getCurrent().getHttpClient().setTimeoutForConnect(kConnectTimeoutSeconds);
}

void Promotion::callForLinks() {
    request(keys::kBannerDone, kBannerFeedPath, &Promotion::onHttpRequestCompletedBigBanner);
}

void Promotion::callforMoreApps() {
    request(keys::kMoreAppsDone, kMoreAppsFeedPath, &Promotion::onHttpRequestCompletedMoreApps);
}

std::string Promotion::feedText(HttpResponse* response, const char* key) {
    // The client keeps bodies within its size cap; a failed or cut-off transfer has none.
    std::vector<char>* body = response->getResponseData();
    // Failures are silent: the next screen that wants the feed asks again.
    if (!response->isSucceed()) return "";
    // As text: up to the first zero byte.
    const auto length = static_cast<size_t>(std::find(body->begin(), body->end(), '\0') - body->begin());
    const std::string text = cleaned(std::string_view(body->data(), length), kMaxKeptFeedBytes);
    if (text.empty()) return "";
    // The screens and the next launch read what the feed left under its own keys; the
    // whole text, which earlier versions kept too, would only be a second copy to save.
    store()->deleteValueForKey(key);
    return text;
}

void Promotion::onHttpRequestCompletedBigBanner(HttpClient*, HttpResponse* response) {
    const std::string doc = feedText(response, keys::kBannerFeed);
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
    // Two names at most; a feed with one leaves no second name of an earlier feed behind.
    for (int i = 0; i < 2; ++i) {
        if (static_cast<size_t>(i) < bannerNames.size())
            store()->setStringForKey(keys::bannerName(i), cleaned(bannerNames[static_cast<size_t>(i)], kMaxNameBytes));
        else
            store()->deleteValueForKey(keys::bannerName(i));
    }
    store()->setStringForKey(keys::kBannerLink, address(bannerLinks[0]));
    store()->setBoolForKey(keys::kBannerDone, false);
    downloadImageFromUrlForNewClient({address(bannerPortraits[0]), address(bannerLandscapes[0])},
                                     {"gameName0.jpg", "gameName1.jpg"}, "portrait1");
}

void Promotion::onHttpRequestCompletedMoreApps(HttpClient*, HttpResponse* response) {
    const std::string doc = feedText(response, keys::kMoreAppsFeed);
    if (doc.empty()) return;

    moreAppNames = getData(doc, "name");
    moreAppImages = getData(doc, "image");
    moreAppLinks = getData(doc, "link");
    moreAppShowAds = getData(doc, "showAd");
    if (moreAppNames.empty() || moreAppImages.empty() || moreAppLinks.empty()) {
        log("promotion: more-apps feed lacks names, images or links");
        return;
    }
    // The screen shows eleven apps: those are stored, and what an earlier, longer feed
    // left beyond this one's apps goes, so that no tile opens an app this feed does not
    // name or shows a picture of one.
    const int apps = static_cast<int>(std::min<size_t>(kMoreAppTiles, moreAppNames.size()));
    const std::string dir = Context::getCurrent().getFileUtils().getWritablePath();
    for (int i = 0; i < apps; ++i) {
        const auto at = static_cast<size_t>(i);
        store()->setStringForKey(keys::moreAppName(i), cleaned(moreAppNames[at], kMaxNameBytes));
        // A name without a link gets an empty one rather than a link left from an
        // earlier feed, which would open some other app.
        store()->setStringForKey(keys::moreAppLink(i), at < moreAppLinks.size() ? address(moreAppLinks[at]) : "");
    }
    for (int i = apps; i < kMoreAppTiles; ++i) {
        store()->deleteValueForKey(keys::moreAppName(i));
        store()->deleteValueForKey(keys::moreAppLink(i));
        store()->deleteValueForKey(keys::moreAppImagePath(i));
        removeFile(dir + keys::moreAppName(i) + ".jpg");
    }
    // Earlier versions kept every name of a feed.
    for (int i = kMoreAppTiles; store()->hasKey(keys::moreAppName(i)) || store()->hasKey(keys::moreAppLink(i)); ++i) {
        store()->deleteValueForKey(keys::moreAppName(i));
        store()->deleteValueForKey(keys::moreAppLink(i));
    }
    store()->setBoolForKey(keys::kMoreAppsDone, false);

    const size_t images = std::min<size_t>(static_cast<size_t>(apps), moreAppImages.size());
    std::vector<std::string> urls;
    for (size_t i = 0; i < images; ++i) urls.push_back(address(moreAppImages[i]));
    std::vector<std::string> files;
    for (int i = 0; i < kMoreAppTiles; ++i) files.push_back(keys::moreAppName(i) + ".jpg");
    // Apps the feed has no image for show the screen's own picture, not a file left from
    // an earlier feed.
    for (int i = static_cast<int>(images); i < apps; ++i) {
        store()->setStringForKey(keys::moreAppImagePath(i), "");
        removeFile(dir + files[static_cast<size_t>(i)]);
    }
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
    const std::string dir = Context::getCurrent().getFileUtils().getWritablePath();
    const size_t n = std::min(urls.size(), fileNames.size());
    for (size_t i = 0; i < n; ++i) {
        const int index = static_cast<int>(i);
        store()->setBoolForKey(doneKey(index), false);
        // Until this feed's picture has arrived whole, the tile shows the screen's own.
        removeFile(dir + fileNames[i]);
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
