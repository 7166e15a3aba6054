#pragma once
#include <string>

// What the page itself does for the game, in JavaScript (Page.cpp): open a link in a new
// tab, hand a photo to the parent, and tell the page how the game is doing (frames drawn,
// the end of a scripted session), which its tests read.
namespace page {

// A checked web address, in a new tab without access back to this one.
bool openInNewTab(const std::string& url);
// The file at `path` (in the page's storage) as the browser's share sheet where it can
// share files, else as a download.
void offerFile(const std::string& path);
// Keeps window.twStats up to date: game frames stepped, frames drawn, time of the first.
void reportFrames(long gameFrames, long drawnFrames);
// A scripted session has ended with `status`: window.twDone becomes it.
void reportDone(int status);
// Writes the data folder to IndexedDB now (the page also does after each write and when
// it is hidden).
void syncStorage();

} // namespace page
