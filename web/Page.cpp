/*
 * Thin C++ wrappers hand strings and numbers to JavaScript bodies that drive the browser and keep
 * their state on window. Strings cross as pointers and are decoded during the call, so c_str()
 * need not outlive it. Without a twSyncStorage hook on window, syncing does nothing.
 */
#include "web/Page.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(int, tw_open_in_new_tab, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return w === null ? 0 : 1;
});

EM_JS(void, tw_offer_file, (const char* path), {
    var p = UTF8ToString(path);
    var name = p.substring(p.lastIndexOf("/") + 1);
    var bytes;
    try { bytes = FS.readFile(p); } catch (e) { console.warn("no photo at " + p); return; }
    var file = new File([bytes], name, {type: "image/png"});
    if (navigator.canShare && navigator.canShare({files: [file]})) {
        // share() also rejects when the user dismisses the sheet; the empty catch absorbs that,
        // and no download follows.
        navigator.share({files: [file], title: name}).catch(function() {});
        return;
    }
    var a = document.createElement("a");
    a.href = URL.createObjectURL(file);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 10000);
});

// The counts are totals that replace the old ones, while firstFrameMs is set once, at the first
// report with a drawn frame.
EM_JS(void, tw_report_frames, (double gameFrames, double drawnFrames), {
    var s = window.twStats || (window.twStats = {gameFrames: 0, drawnFrames: 0, firstFrameMs: null});
    s.gameFrames = gameFrames;
    s.drawnFrames = drawnFrames;
    if (s.firstFrameMs === null && drawnFrames > 0) s.firstFrameMs = performance.now();
});

EM_JS(void, tw_report_done, (int status), {
    if (window.twSyncStorage) window.twSyncStorage();
    window.twDone = status;
});

EM_JS(void, tw_sync_storage, (), {
    if (window.twSyncStorage) window.twSyncStorage();
});

} // namespace

namespace page {

bool openInNewTab(const std::string& url) { return tw_open_in_new_tab(url.c_str()) != 0; }

void offerFile(const std::string& path) { tw_offer_file(path.c_str()); }

void reportFrames(long gameFrames, long drawnFrames) {
    tw_report_frames(static_cast<double>(gameFrames), static_cast<double>(drawnFrames));
}

void reportDone(int status) { tw_report_done(status); }

void syncStorage() { tw_sync_storage(); }

} // namespace page
