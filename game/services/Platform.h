#pragma once
#include <functional>
#include <string>

// Where the game runs: a desktop (a window, or a scripted session) or a browser page. The
// few things that make no sense in a page ask here, and nowhere else:
//  - the back key offers no exit dialog (there is no app to leave: exitMenu);
//  - the privacy notice says what the browser keeps, not what a home folder holds
//    (pvAppsPolicy);
//  - a dress-up photo is offered to the parent, behind the parental gate, as a download or
//    through the browser's share sheet (GamePlaySceneDressUp), since it cannot be found
//    in a pictures folder.
// A page also opens links in a new tab; that is its launcher's business (web/Page.cpp).
namespace platform {

enum class Kind { Desktop, Page };

Kind current();
void set(Kind kind);
inline bool inPage() { return current() == Kind::Page; }

// What hands a photo to the parent once the gate has been passed: the page's download or
// share sheet. Receives the photo's path in the data folder. Empty: nothing is handed out
// (the trace's "gate" events are then the whole of it).
using PhotoOffer = std::function<void(const std::string& photoPath)>;
void setPhotoOffer(PhotoOffer offer);
const PhotoOffer& photoOffer();

// Where one context's game runs (GameServices::getPlatform); the functions above work on
// the current context's.
struct Place {
    Kind kind = Kind::Desktop;
    PhotoOffer offer;
};

} // namespace platform
