#pragma once
#include <string>

// Every settings-store key the game's screens and services share. Screens do not call each
// other back: they leave flags and values here and poll them, so a key spelled differently
// in a writer and a reader is a screen that waits for ever. Use these names, never a literal.
// The spellings are what stored settings already hold: keep them as they are, odd ones too.
namespace keys {

// ---- sound and touch gate
// Music's sound switch writes; every Music reads at creation.
inline constexpr const char* kSoundState = "soundState";
// Music, exit dialog, big banner, more-apps write; selection and activities read.
inline constexpr const char* kTouchState = "touchState";

// ---- main menu
// Main menu writes when the banner is answered; it reads at start.
inline constexpr const char* kCookiesShow = "cookiesShow";
// Main menu writes on its first start; launch resets it; main menu reads.
inline constexpr const char* kDDone = "dDone";
// Main menu clears, image cache sets on a finished download; nobody reads.
inline constexpr const char* kInternetOff = "internetoff";
// Main menu clears when play is tapped.
inline constexpr const char* kFirstLoad = "firstLoad";
// Main menu clears, privacy notice sets on close; main menu polls, notice reads.
inline constexpr const char* kPrivacyLoad = "privacyload";
// More-apps screen sets on close; main menu and activities poll and clear.
inline constexpr const char* kMoreAppClick = "MoreAppClick";

// ---- activities
// Level-complete popup and activity exits write; nothing reads it.
inline constexpr const char* kHandPointerPosition = "HandPointerPosition";
// Dress-up writes on entry.
inline constexpr const char* kHandOnScene = "handOnScene";

// ---- ads bridge
// Interstitial overlay writes while its bar fills.
inline constexpr const char* kIsOnLoading = "isOnLoading";
// Interstitial overlay clears on start, sets when its bar is full.
inline constexpr const char* kBigBannerLoad = "BigBannerload";
// Interstitial overlay writes 1, then reads back as its fill time.
inline constexpr const char* kLoad = "load";
// Interstitial overlay reads; the host side may write.
inline constexpr const char* kUseCase = "useCase";
// Interstitial overlay reads: the ad shows this many seconds plus one after it starts.
inline constexpr const char* kShow = "show";

// ---- promotion screens
// Big banner clears when built, sets on close; activities poll.
inline constexpr const char* kBigBannerCross = "BigBannerCross";
// Exit dialog writes; launch resets it; big banner reads.
inline constexpr const char* kExitVisible = "exitVisible";
// More-apps screen sets while open, clears on close.
inline constexpr const char* kHideTestBanner = "hidetestbaanner";

// ---- promotion feeds (feed client writes, promotion screens read)
// "NULL" after a failed image, gone with the next usable banner feed (whose text is not
// kept: what the screens need has keys of its own).
inline constexpr const char* kBannerFeed = "rulesloadBiggerBannerResponce";
// The same for the more-apps feed.
inline constexpr const char* kMoreAppsFeed = "rulesloadMoreAppResponce";
// The banner's store link; big banner reads on a tap.
inline constexpr const char* kBannerLink = "BiggBannerlinkget0";
// The banner apps' names, "gameName0" and "gameName1"; nothing reads them.
inline std::string bannerName(int i) { return "gameName" + std::to_string(i); }
// The more-apps names, "moregameName0" on, one a feed entry; nothing reads them.
inline std::string moreAppName(int i) { return "moregameName" + std::to_string(i); }
// The more-apps links, "moregamelinkget0" on; the more-apps screen reads one on a tap.
inline std::string moreAppLink(int i) { return "moregamelinkget" + std::to_string(i); }

// ---- promotion image cache (image cache writes, promotion screens read)
// Banner images arrived; launch resets; big banner reads.
inline constexpr const char* kBannerDone = "downloadBigBanner";
// More-apps images arrived; launch resets; more-apps reads.
inline constexpr const char* kMoreAppsDone = "downloadmoreapps";
// Set at launch and when a batch starts.
inline constexpr const char* kLoadingImages = "laodingImages";
// Where image i of a batch was saved ("ImagePathgameName0.png", "ImagePathmoregameName3.jpg"),
// "" for a refused address; whether it arrived ("downloadComplete1gameName0", ...).
inline std::string bannerImagePath(int i) { return "ImagePathgameName" + std::to_string(i) + ".png"; }
inline std::string moreAppImagePath(int i) { return "ImagePathmoregameName" + std::to_string(i) + ".jpg"; }
inline std::string bannerImageDone(int i) { return "downloadComplete1gameName" + std::to_string(i); }
inline std::string moreAppImageDone(int i) { return "downloadCompletemoregameName" + std::to_string(i); }
// The landscape picture the big banner shows: "ImagePathgameName1.png".
inline std::string bannerLandscapePath() { return bannerImagePath(1); }

// ---- promotion start values the splash resets at every launch; nothing else touches them
// Set to "NULL".
inline constexpr const char* kStartTexts[] = {"rulesMetaResponce", "rulesExitMetaResponce", "exitImagePath",
                                              "adImagePath", "newImagePath"};
// Set to false.
inline constexpr const char* kStartFlags[] = {"downloadAdImageComplete", "downloadExitImageComplete",
                                              "downloadThumbImageComplete", "status"};

} // namespace keys
