#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tw::network {
class FileDownloader;
}

// The promotion feed client (banner feed and more-apps feed). Requests are skipped
// while the feed's flag is set; results reach the game only through the settings store.
class Promotion {
public:
    static Promotion* instance();
    Promotion();
    ~Promotion();

    void callForLinks();
    void callforMoreApps();

    std::shared_ptr<tw::network::FileDownloader> downloader;
    int completedDownloads;
    std::vector<std::string> bannerNames, bannerPortraits, bannerLandscapes, bannerLinks, bannerShowAds;
    std::vector<std::string> moreAppNames, moreAppImages, moreAppLinks, moreAppShowAds;

    static Promotion* s_instance;
};
