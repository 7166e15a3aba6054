// The settings keys keep the spellings that stored settings and every screen already use:
// a renamed constant would silently part a writer from its reader, or lose a stored value.
#include <gtest/gtest.h>

#include <string>

#include "game/services/SettingsKeys.h"

namespace {

// One row pairs a spelling as the code yields it with the text it must equal.
struct Spelling {
    // An owning string, so a row can hold a fixed constant as well as a name built on the spot,
    // such as bannerName(0), and the text outlives the call that made it.
    std::string key;
    const char* stored;
};

TEST(SettingsKeys, EveryKeyIsSpelledAsStored) {
    // The literals are the contract, odd letters and mixed case included, so a mismatch is put
    // right in the constant and not here. Numbered names are tried at several indexes:
    // moreAppName(10) must give "moregameName10", with both digits. Banner images end in .png and
    // the more-apps ones in .jpg. bannerImageDone(1) carries its number twice, while
    // moreAppImageDone(7) has it once.
    const Spelling table[] = {
        {keys::kSoundState, "soundState"},
        {keys::kTouchState, "touchState"},
        {keys::kCookiesShow, "cookiesShow"},
        {keys::kDDone, "dDone"},
        {keys::kInternetOff, "internetoff"},
        {keys::kFirstLoad, "firstLoad"},
        {keys::kPrivacyLoad, "privacyload"},
        {keys::kMoreAppClick, "MoreAppClick"},
        {keys::kHandPointerPosition, "HandPointerPosition"},
        {keys::kHandOnScene, "handOnScene"},
        {keys::kIsOnLoading, "isOnLoading"},
        {keys::kBigBannerLoad, "BigBannerload"},
        {keys::kLoad, "load"},
        {keys::kUseCase, "useCase"},
        {keys::kShow, "show"},
        {keys::kBigBannerCross, "BigBannerCross"},
        {keys::kExitVisible, "exitVisible"},
        {keys::kHideTestBanner, "hidetestbaanner"},
        {keys::kBannerFeed, "rulesloadBiggerBannerResponce"},
        {keys::kMoreAppsFeed, "rulesloadMoreAppResponce"},
        {keys::kBannerLink, "BiggBannerlinkget0"},
        {keys::kBannerDone, "downloadBigBanner"},
        {keys::kMoreAppsDone, "downloadmoreapps"},
        {keys::kLoadingImages, "laodingImages"},
        {keys::bannerName(0), "gameName0"},
        {keys::bannerName(1), "gameName1"},
        {keys::moreAppName(0), "moregameName0"},
        {keys::moreAppName(10), "moregameName10"},
        {keys::moreAppLink(3), "moregamelinkget3"},
        {keys::moreAppLink(10), "moregamelinkget10"},
        {keys::bannerImagePath(0), "ImagePathgameName0.png"},
        {keys::bannerLandscapePath(), "ImagePathgameName1.png"},
        {keys::moreAppImagePath(0), "ImagePathmoregameName0.jpg"},
        {keys::moreAppImagePath(10), "ImagePathmoregameName10.jpg"},
        {keys::bannerImageDone(1), "downloadComplete1gameName1"},
        {keys::moreAppImageDone(7), "downloadCompletemoregameName7"},
        {keys::kStartTexts[0], "rulesMetaResponce"},
        {keys::kStartTexts[1], "rulesExitMetaResponce"},
        {keys::kStartTexts[2], "exitImagePath"},
        {keys::kStartTexts[3], "adImagePath"},
        {keys::kStartTexts[4], "newImagePath"},
        {keys::kStartFlags[0], "downloadAdImageComplete"},
        {keys::kStartFlags[1], "downloadExitImageComplete"},
        {keys::kStartFlags[2], "downloadThumbImageComplete"},
        {keys::kStartFlags[3], "status"},
    };
    // std::string against const char* compares the text, not the pointers. EXPECT lets the loop go
    // on, so one run reports every wrong key.
    for (const Spelling& s : table) EXPECT_EQ(s.key, s.stored);
    // The rows above reach these arrays by fixed index, so an entry added at the end would go
    // unchecked without the two size checks.
    EXPECT_EQ(std::size(keys::kStartTexts), 5u);
    EXPECT_EQ(std::size(keys::kStartFlags), 4u);
}

} // namespace
