// The feed client and the image cache against a promotion server on loopback.
#include "game/parents/ParentSettings.h"
#include "game/promotion/Promotion.h"

#include <filesystem>
#include <string>

#include "game/services/GameServices.h"
#include "game/services/SettingsKeys.h"
#include "tests/game/promotion/PromoServerFixture.h"
#include "engine/base/Context.h"

using namespace tw;
using twtest::Reply;

namespace {

class PromotionTest : public twtest::PromoServerTest {
protected:
    std::string bannerFeed(int names = 2) {
        std::string f = "<promotion>\n";
        const char* titles[] = {"Bubble Pup Bath", "Bath Time"};
        for (int i = 0; i < names; ++i) f += "  <name>" + std::string(titles[i]) + "</name>\n";
        f += "  <portrait>" + url("/img/portrait.png") + "</portrait>\n";
        f += "  <landscape>" + url("/img/landscape.png") + "</landscape>\n";
        f += "  <link>https://play.example.test/bubble-pup</link>\n  <showAd>1</showAd>\n</promotion>\n";
        return f;
    }
    // `names` names, `links` links and `images` images, each list in its own run.
    std::string moreFeed(int names, int links, int images) {
        std::string f = "<apps>";
        for (int i = 0; i < names; ++i) f += "<name>Game " + std::to_string(i) + "</name>";
        for (int i = 0; i < links; ++i) f += "<link>https://play.example.test/game" + std::to_string(i) + "</link>";
        for (int i = 0; i < images; ++i) f += "<image>" + url("/img/tile" + std::to_string(i) + ".png") + "</image>";
        return f + "<showAd>0</showAd></apps>";
    }
    void serveFeeds(const std::string& banner, const std::string& more) {
        Reply b, m;
        b.body = banner;
        m.body = more;
        serve("/mobileGameAd.xml", b);
        serve("/mobileGameAd2.xml", m);
        servePicture("/img/portrait.png");
        servePicture("/img/landscape.png");
        for (int i = 0; i < 14; ++i) servePicture("/img/tile" + std::to_string(i) + ".png");
    }
    int downloads() const { return static_cast<int>(events("download").size()); }
    std::string file(const std::string& name) const { return dataDir() + name; }
};

TEST_F(PromotionTest, AHappyRunStoresEveryKeyAndEveryPicture) {
    const std::string banner = bannerFeed(), more = moreFeed(11, 11, 11);
    serveFeeds(banner, more);
    auto* p = &GameServices::getCurrent().getPromotion();
    // Earlier versions kept each feed's whole text as well: it goes with the next feed.
    store()->setStringForKey(keys::kBannerFeed, banner);
    store()->setStringForKey(keys::kMoreAppsFeed, more);

    p->callForLinks();
    EXPECT_EQ(Context::getCurrent().getHttpClient().getTimeoutForConnect(), 4);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(store()->hasKey("rulesloadBiggerBannerResponce")) << "what the screens need has keys of its own";
    EXPECT_EQ(text("gameName0"), "Bubble Pup Bath");
    EXPECT_EQ(text("gameName1"), "Bath Time");
    EXPECT_EQ(text("BiggBannerlinkget0"), "https://play.example.test/bubble-pup");
    EXPECT_EQ(text("ImagePathgameName0.png"), file("gameName0.jpg"));
    EXPECT_EQ(text("ImagePathgameName1.png"), file("gameName1.jpg"));
    EXPECT_TRUE(flag("downloadComplete1gameName0"));
    EXPECT_TRUE(flag("downloadComplete1gameName1"));
    EXPECT_TRUE(flag("downloadBigBanner"));
    EXPECT_TRUE(flag("internetoff"));
    EXPECT_TRUE(flag("laodingImages"));
    EXPECT_EQ(p->completedDownloads, 2);

    p->callforMoreApps();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(store()->hasKey("rulesloadMoreAppResponce"));
    for (int i = 0; i < 11; ++i) {
        const std::string n = std::to_string(i);
        SCOPED_TRACE(n);
        EXPECT_EQ(text("moregameName" + n), "Game " + n);
        EXPECT_EQ(text("moregamelinkget" + n), "https://play.example.test/game" + n);
        EXPECT_EQ(text("ImagePathmoregameName" + n + ".jpg"), file("moregameName" + n + ".jpg"));
        EXPECT_TRUE(flag("downloadCompletemoregameName" + n));
        EXPECT_TRUE(twtest::readFile(file("moregameName" + n + ".jpg")) == twtest::tilePicture());
    }
    EXPECT_TRUE(flag("downloadmoreapps"));
    EXPECT_TRUE(flag("downloadBigBanner"));
    EXPECT_EQ(p->completedDownloads, 13);
    EXPECT_TRUE(twtest::readFile(file("gameName1.jpg")) == twtest::tilePicture());

    // Done for this run: neither feed is asked for again.
    const auto http = events("http");
    ASSERT_EQ(http.size(), 2u);
    EXPECT_EQ(http[0]["url"], url("/mobileGameAd.xml"));
    EXPECT_EQ(http[1]["url"], url("/mobileGameAd2.xml"));
    p->callForLinks();
    p->callforMoreApps();
    EXPECT_EQ(events("http").size(), 2u);
}

TEST_F(PromotionTest, WithThePromotionOrTheNetworkSwitchedOffNothingIsAskedFor) {
    serveFeeds(bannerFeed(), moreFeed(11, 11, 11));
    for (ParentKey key : {ParentKey::Promotion, ParentKey::Network}) {
        SCOPED_TRACE(ParentSettings::name(key));
        GameServices::getCurrent().getParentSettings().reset();
        std::string error;
        ASSERT_TRUE(GameServices::getCurrent().getParentSettings().setFromCommandLine(key, "off", error));
        GameServices::getCurrent().getPromotion().callForLinks();
        GameServices::getCurrent().getPromotion().callforMoreApps();
        EXPECT_TRUE(events("http").empty());
        EXPECT_EQ(network::transfersInFlight(), 0);
    }
}

// The screen shows eleven apps: the rest of a longer feed is not kept, and neither is
// what an earlier version kept of one (every name of a 10,000-name feed, for good).
TEST_F(PromotionTest, OnlyTheElevenAppsTheScreenShowsAreKept) {
    for (int i = 0; i < 30; ++i) {
        store()->setStringForKey("moregameName" + std::to_string(i), "old");
        store()->setStringForKey("moregamelinkget" + std::to_string(i), "https://old.example.test/");
    }
    serveFeeds(bannerFeed(), moreFeed(14, 14, 14));
    GameServices::getCurrent().getPromotion().callforMoreApps();
    ASSERT_TRUE(settle());
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(text("moregameName" + std::to_string(i)), "Game " + std::to_string(i));
        EXPECT_EQ(text("moregamelinkget" + std::to_string(i)), "https://play.example.test/game" + std::to_string(i));
    }
    for (int i = 11; i < 30; ++i) {
        EXPECT_FALSE(store()->hasKey("moregameName" + std::to_string(i))) << i;
        EXPECT_FALSE(store()->hasKey("moregamelinkget" + std::to_string(i))) << i;
    }
    EXPECT_EQ(downloads(), 11);
    EXPECT_EQ(text("ImagePathmoregameName11.jpg"), "<unset>");
    EXPECT_FALSE(std::filesystem::exists(file("moregameName11.jpg")));
}

// A launch with eleven apps, then one whose feed names three, or whose pictures do not
// come: no tile may show one feed's picture and open another feed's app.
TEST_F(PromotionTest, WhatAnEarlierFeedLeftBeyondThisOneIsRemoved) {
    serveFeeds(bannerFeed(), moreFeed(11, 11, 11));
    GameServices::getCurrent().getPromotion().callforMoreApps();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(std::filesystem::exists(file("moregameName10.jpg")));

    // The next launch: three apps.
    nextLaunch();
    store()->setBoolForKey(keys::kMoreAppsDone, false);
    serveFeeds(bannerFeed(), moreFeed(3, 3, 3));
    GameServices::getCurrent().getPromotion().callforMoreApps();
    ASSERT_TRUE(settle());
    for (int i = 3; i < 11; ++i) {
        const std::string n = std::to_string(i);
        SCOPED_TRACE(n);
        EXPECT_FALSE(store()->hasKey("moregameName" + n));
        EXPECT_FALSE(store()->hasKey("moregamelinkget" + n));
        EXPECT_FALSE(store()->hasKey("ImagePathmoregameName" + n + ".jpg"));
        EXPECT_FALSE(std::filesystem::exists(file("moregameName" + n + ".jpg")));
    }
    EXPECT_TRUE(std::filesystem::exists(file("moregameName2.jpg")));

    // And one whose pictures but the first answer 404: their old files are gone, so the
    // tiles show the screen's own pictures beside the new links.
    nextLaunch();
    store()->setBoolForKey(keys::kMoreAppsDone, false);
    serveFeeds(bannerFeed(), moreFeed(11, 11, 11));
    Reply gone;
    gone.status = 404;
    for (int i = 1; i < 11; ++i) serve("/img/tile" + std::to_string(i) + ".png", gone);
    GameServices::getCurrent().getPromotion().callforMoreApps();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(std::filesystem::exists(file("moregameName0.jpg")));
    for (int i = 1; i < 3; ++i) EXPECT_FALSE(std::filesystem::exists(file("moregameName" + std::to_string(i) + ".jpg")));
    EXPECT_EQ(text("moregamelinkget5"), "https://play.example.test/game5");
}

// Control characters would take six bytes each in the settings file: a feed padded with a
// megabyte of them made every later setting fail to save. They are dropped, each value is
// bounded, and the values come out as the feed meant them.
TEST_F(PromotionTest, FeedValuesAreKeptWithoutControlCharactersAndBounded) {
    const std::string pad(1000 * 1000, '\x01');
    std::string more = "<apps>" + pad + "<name>Ball\x02 Pup\n</name><link>https://play.example.test/ball\x01\x7f" +
                       "</link><image>" + url("/img/tile0.png") + "</image><name>" + std::string(1000, 'N') +
                       "</name><link>https://play.example.test/" + std::string(5000, 'x') + "</link>" +
                       // 4,100 bytes with a three-byte character over the 4 KiB mark: too long, though
                       // a cut between characters would leave 4,095.
                       "<name>Euro</name><link>https://play.example.test/" + std::string(4095 - 26, 'y') +
                       "\xE2\x82\xAC" + "zz</link></apps>";
    serveFeeds(bannerFeed(), more);
    GameServices::getCurrent().getPromotion().callforMoreApps();
    ASSERT_TRUE(settle());
    EXPECT_EQ(text("moregameName0"), "Ball Pup\n");
    EXPECT_EQ(text("moregamelinkget0"), "https://play.example.test/ball");
    EXPECT_EQ(text("moregameName1"), std::string(256, 'N'));
    EXPECT_EQ(text("moregamelinkget1"), "") << "a link is whole or not at all";
    EXPECT_EQ(text("moregamelinkget2"), "") << "a link is whole or not at all, whatever its last character";
    EXPECT_EQ(downloads(), 1);

    // A feed is read only as far as its first 16 KiB: a picture named past them is not
    // there, and the feed is not taken.
    auto feed = [&](bool pictureFirst) {
        const std::string picture = "<image>" + url("/img/tile0.png") + "</image>";
        std::string apps = "<apps>" + std::string(pictureFirst ? picture : "");
        for (int i = 0; i < 11; ++i) apps += "<name>G" + std::to_string(i) + "</name><link>L</link>";
        return apps + "<filler>" + std::string(16 * 1024, 'f') + "</filler>" + (pictureFirst ? "" : picture) + "</apps>";
    };
    for (bool pictureFirst : {false, true}) {
        SCOPED_TRACE(pictureFirst ? "picture first" : "picture last");
        serveFeeds(bannerFeed(), feed(pictureFirst));
        store()->setBoolForKey(keys::kMoreAppsDone, false);
        GameServices::getCurrent().getPromotion().callforMoreApps();
        ASSERT_TRUE(settle());
        EXPECT_EQ(text("moregameName10"), pictureFirst ? "G10" : "<unset>");
        EXPECT_EQ(text("moregameName0"), pictureFirst ? "G0" : "Ball Pup\n");
    }
}

// A picture is looked at whole before it takes the place of the last one: a cut-off PNG
// is a failed download and leaves no file for a tile to show.
TEST_F(PromotionTest, APictureThatDoesNotDecodeIsAFailedDownload) {
    serveFeeds(bannerFeed(), moreFeed(11, 11, 11));
    Reply cut;
    cut.body = twtest::tilePicture().substr(0, twtest::tilePicture().size() / 2);
    serve("/img/tile4.png", cut);
    GameServices::getCurrent().getPromotion().callforMoreApps();
    ASSERT_TRUE(settle());
    EXPECT_EQ(GameServices::getCurrent().getPromotion().completedDownloads, 11);
    EXPECT_EQ(count("log", "text", "Error !!"), 1);
    EXPECT_FALSE(std::filesystem::exists(file("moregameName4.jpg")));
    EXPECT_TRUE(std::filesystem::exists(file("moregameName5.jpg")));
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(PromotionTest, AFailedOrEmptyAnswerStoresNothingAndIsAskedForAgain) {
    struct Case {
        const char* name;
        Reply reply;
    };
    Reply empty, notFound, zeroFirst;
    notFound.status = 404;
    notFound.body = bannerFeed();  // a body that comes with an error does not count
    zeroFirst.body = std::string("\0", 1) + bannerFeed();
    const Case cases[] = {{"empty body", empty}, {"404", notFound}, {"zero byte first", zeroFirst}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve("/mobileGameAd.xml", c.reply);
        store()->clearInMemory();
        clearTrace();
        GameServices::getCurrent().getPromotion().callForLinks();
        ASSERT_TRUE(settle());
        EXPECT_FALSE(store()->hasKey("rulesloadBiggerBannerResponce"));
        EXPECT_FALSE(store()->hasKey("gameName0"));
        EXPECT_FALSE(store()->hasKey("downloadBigBanner"));
        EXPECT_EQ(downloads(), 0);
        GameServices::getCurrent().getPromotion().callForLinks();
        EXPECT_EQ(events("http").size(), 2u);
        ASSERT_TRUE(settle());
    }
}

TEST_F(PromotionTest, PicturesArrivingAfterTheNextBatchStartedCountForThatBatch) {
    serveFeeds(bannerFeed(), moreFeed(11, 11, 11));
    Reply held;
    held.held = true;
    held.body = twtest::tilePicture();
    serve("/img/portrait.png", held);
    serve("/img/landscape.png", held);
    auto* p = &GameServices::getCurrent().getPromotion();
    p->callForLinks();
    ASSERT_TRUE(playUntil([] { return store()->hasKey("BiggBannerlinkget0"); }));
    EXPECT_FALSE(flag("downloadBigBanner"));
    p->callforMoreApps();
    ASSERT_TRUE(playUntil([] { return store()->hasKey("moregamelinkget10"); }));
    server.release();
    ASSERT_TRUE(settle());

    // The more-apps pair was installed last and heard all thirteen.
    EXPECT_EQ(p->completedDownloads, 13);
    EXPECT_TRUE(flag("downloadmoreapps"));
    EXPECT_FALSE(flag("downloadBigBanner"));
    EXPECT_FALSE(flag("downloadComplete1gameName0"));
    EXPECT_TRUE(twtest::readFile(file("gameName0.jpg")) == twtest::tilePicture());
    // So the banner feed is still wanted and is asked for again.
    p->callForLinks();
    EXPECT_EQ(count("http", "url", url("/mobileGameAd.xml")), 2);
}

TEST_F(PromotionTest, OnlyTheFirstTwoCallbacksOfTheRunResetAFeed) {
    serveFeeds(bannerFeed(), moreFeed(11, 11, 11));
    Reply missing, missingLater;
    missing.status = missingLater.status = 404;
    missingLater.held = true;
    serve("/img/portrait.png", missing);
    serve("/img/landscape.png", missingLater);
    store()->setStringForKey(keys::kMoreAppsFeed, "the last more-apps feed");
    store()->setBoolForKey(keys::kMoreAppsDone, true);
    auto* p = &GameServices::getCurrent().getPromotion();
    p->callForLinks();
    ASSERT_TRUE(playUntil([&] { return p->completedDownloads == 1; }));
    // The first callback is an error: the banner feed is forgotten.
    EXPECT_EQ(text("rulesloadBiggerBannerResponce"), "NULL");
    EXPECT_FALSE(flag("downloadBigBanner"));
    EXPECT_EQ(text("rulesloadMoreAppResponce"), "the last more-apps feed");
    server.release();
    ASSERT_TRUE(settle());
    // The second, though it came from the banner batch, resets the more-apps feed.
    EXPECT_EQ(p->completedDownloads, 2);
    EXPECT_EQ(text("rulesloadMoreAppResponce"), "NULL");
    EXPECT_FALSE(flag("downloadmoreapps"));
    EXPECT_EQ(count("log", "text", "Error !!"), 2);

    // Later errors are only logged.
    store()->setStringForKey(keys::kBannerFeed, "kept");
    store()->setBoolForKey(keys::kBannerDone, true);
    p->downloadImageFromUrlForNewClient({url("/img/none.png")}, {"gameName0.jpg"}, "portrait1");
    ASSERT_TRUE(settle());
    EXPECT_EQ(p->completedDownloads, 3);
    EXPECT_EQ(text("rulesloadBiggerBannerResponce"), "kept");
    EXPECT_TRUE(flag("downloadBigBanner"));
    EXPECT_EQ(count("log", "text", "Error !!"), 3);
}

TEST_F(PromotionTest, ShortFeedsStoreWhatIsThereAndNoMore) {
    // Left from an earlier run's feeds.
    store()->setStringForKey(keys::bannerName(1), "old second name");
    for (int i = 0; i < 11; ++i) {
        store()->setStringForKey(keys::moreAppLink(i), "https://old.example.test/" + std::to_string(i));
        store()->setStringForKey(keys::moreAppImagePath(i), file("old.jpg"));
    }
    serveFeeds(bannerFeed(1), moreFeed(11, 6, 5));
    auto* p = &GameServices::getCurrent().getPromotion();
    p->callForLinks();
    ASSERT_TRUE(settle());
    EXPECT_EQ(text("gameName0"), "Bubble Pup Bath");
    EXPECT_FALSE(store()->hasKey("gameName1")) << "no name of an earlier feed is left";
    EXPECT_TRUE(flag("downloadBigBanner"));
    EXPECT_EQ(downloads(), 2);

    p->callforMoreApps();
    ASSERT_TRUE(settle());
    EXPECT_EQ(downloads(), 2 + 5);
    for (int i = 0; i < 11; ++i) {
        const std::string n = std::to_string(i);
        SCOPED_TRACE(n);
        EXPECT_EQ(text("moregameName" + n), "Game " + n);
        EXPECT_EQ(text("moregamelinkget" + n), i < 6 ? "https://play.example.test/game" + n : "");
        EXPECT_EQ(text("ImagePathmoregameName" + n + ".jpg"), i < 5 ? file("moregameName" + n + ".jpg") : "");
    }
    EXPECT_TRUE(flag("downloadmoreapps"));
}

TEST_F(PromotionTest, OnlyWebAddressesAreFetched) {
    std::string more = "<apps>";
    const std::string images[] = {url("/img/tile0.png"), "file:///etc/passwd", "ftp://127.0.0.1/x.png",
                                  "javascript:alert(1)", "HTTP" + url("/img/tile4.png").substr(4)};
    for (int i = 0; i < 5; ++i) more += "<name>G</name><link>L</link><image>" + images[i] + "</image>";
    serveFeeds(bannerFeed(), more + "</apps>");
    GameServices::getCurrent().getPromotion().callforMoreApps();
    ASSERT_TRUE(settle());
    auto fetched = events("download");
    ASSERT_EQ(fetched.size(), 2u);
    EXPECT_EQ(fetched[0]["url"], images[0]);
    EXPECT_EQ(fetched[1]["url"], images[4]);
    for (int i : {1, 2, 3}) EXPECT_EQ(text("ImagePathmoregameName" + std::to_string(i) + ".jpg"), "");
    EXPECT_EQ(text("ImagePathmoregameName4.jpg"), file("moregameName4.jpg"));
}

TEST_F(PromotionTest, AFeedLackingAListStoresNothing) {
    serveFeeds("<name>A</name><name>B</name><portrait>p</portrait><link>l</link>", moreFeed(11, 11, 0));
    store()->setStringForKey(keys::kBannerFeed, "NULL");  // a failed picture of the run before
    auto* p = &GameServices::getCurrent().getPromotion();
    p->callForLinks();
    p->callforMoreApps();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(store()->hasKey("rulesloadBiggerBannerResponce")) << "the answer was usable";
    EXPECT_FALSE(store()->hasKey("rulesloadMoreAppResponce"));
    EXPECT_FALSE(store()->hasKey("gameName0"));
    EXPECT_FALSE(store()->hasKey("moregameName0"));
    EXPECT_EQ(downloads(), 0);
}

} // namespace
