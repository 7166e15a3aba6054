/*
 * Checks that the deployment settings read a JSON file, keep their built-in defaults when the file
 * is no use, and let a value given to a setter beat the file's. The tests share the one settings
 * object held by GameServices, so the fixture resets it before and after each of them. A test that
 * needs its own file writes it into a temporary directory and loads it by path.
 */
#include "game/services/DeploymentSettings.h"
#include "game/services/GameServices.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

using tw::DeploymentSettings;

namespace {

class DeploymentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { GameServices::getCurrent().getDeploymentSettings().reset(); }
    void TearDown() override { GameServices::getCurrent().getDeploymentSettings().reset(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // load opens it.
    void write(const std::string& text) { std::ofstream(path) << text; }

    DeploymentSettings& d = GameServices::getCurrent().getDeploymentSettings();
    twtest::TempDir dir;
    std::string path = dir / "deploy.json";
};

TEST_F(DeploymentSettingsTest, ShippedFileMatchesTheBuiltInValues) {
    ASSERT_TRUE(d.load(std::string(TW_SOURCE_ASSETS) + "/deploy.json"));
    EXPECT_EQ(d.promoBase(), "https://promo.hollowmere.games");
    EXPECT_EQ(d.privacyHost(), "www.hollowmere.games");
    EXPECT_EQ(d.privacyPageUrl(), "https://www.hollowmere.games/privacy-mobile.html");
}

TEST_F(DeploymentSettingsTest, MissingOrBrokenFileKeepsTheDefaults) {
    // Nothing at all, text that does not parse, an array in place of an object, then a number and
    // an empty string as values.
    for (const char* text : {"", "{not json", "[1, 2]", R"({"promoBase": 7, "privacyHost": ""})"}) {
        SCOPED_TRACE(text);
        d.reset();
        write(text);
        d.load(path);
        EXPECT_EQ(d.promoBase(), DeploymentSettings::kDefaultPromoBase);
        EXPECT_EQ(d.privacyHost(), DeploymentSettings::kDefaultPrivacyHost);
    }
    EXPECT_FALSE(d.load(path + ".absent"));
    EXPECT_FALSE(d.load(""));
    EXPECT_EQ(d.promoBase(), DeploymentSettings::kDefaultPromoBase);
}

TEST_F(DeploymentSettingsTest, FileValuesApplyAndOverridesWinWhicheverComesFirst) {
    write(R"({"promoBase": "https://feeds.example.org/", "privacyHost": "legal.example.org"})");
    // This override comes before load, the one for the promo base after it; both must win.
    d.setPrivacyHost("early.example.org");
    ASSERT_TRUE(d.load(path));
    EXPECT_EQ(d.promoBase(), "https://feeds.example.org");  // no trailing slash before "/mobileGameAd.xml"
    EXPECT_EQ(d.privacyHost(), "early.example.org");
    d.setPromoBase("http://127.0.0.1:8000");
    EXPECT_EQ(d.promoBase(), "http://127.0.0.1:8000");
}

TEST_F(DeploymentSettingsTest, PrivacyPageUrlUsesHttpsUnlessTheHostNamesAScheme) {
    struct Case {
        const char* host;
        const char* url;
    };
    // The last host ends in a slash, which must not be doubled in front of the page name.
    const Case cases[] = {
        {"legal.example.org", "https://legal.example.org/privacy-mobile.html"},
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123/privacy-mobile.html"},
        {"http://127.0.0.1:8123/", "http://127.0.0.1:8123/privacy-mobile.html"},
    };
    for (const Case& c : cases) {
        d.setPrivacyHost(c.host);
        EXPECT_EQ(d.privacyPageUrl(), c.url) << c.host;
    }
}

} // namespace
