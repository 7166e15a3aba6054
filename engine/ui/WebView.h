#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace tw {

class Texture;

// A box that shows a web page as readable text: the page is fetched with the HTTP
// client, its text is wrapped to the box and can be scrolled by dragging inside it.
// The anchor point is the centre, as for sprites.
//
// The mouse wheel over the box scrolls it too.
//
// While a page loads the box says "Loading…"; a page that cannot be fetched (offline,
// refused, not found) shows one friendly line instead. With an offline copy set, the box
// shows that copy while the page loads and when it cannot be fetched; the page replaces it
// when it arrives. Touches inside the box are
// claimed and swallowed, as a browser view would take them.
class WebView : public Node {
public:
    static WebView* create();
    bool init() override;
    ~WebView() override;

    // Records the request in the trace ("webview") and starts fetching; a later call
    // replaces the page, and the answer to an earlier one is ignored.
    void loadURL(const std::string& url);
    // Text shown instead of the loading and failure lines (set it before loadURL).
    void setOfflineCopy(const std::string& text);
    // Shows a page that has arrived: its readable text, wrapped to the box (what loadURL
    // does with the answer). At most the first kMaxPageText bytes of a page are taken, cut
    // between characters: a privacy page is a few kilobytes, and a page is laid out within
    // one frame.
    void showPage(const std::string& html);
    bool showsOfflineCopy() const { return !offline_.empty() && state_ != State::Loaded; }
    const std::string& getURL() const { return url_; }

    // Pages are shown as text wrapped to the box, so they always fit its width; the
    // setting is kept for callers that ask for it.
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }

    enum class State { Empty, Loading, Loaded, Failed };
    State getState() const { return state_; }
    // What the box shows: the page's text, or the loading or failure line.
    const std::string& getText() const { return text_; }
    // The text broken into the lines drawn in the box.
    const std::vector<std::string>& getLines();
    float getLineHeight() const;

    // How far the text has been scrolled up, in points: 0 shows the top of the page.
    float getScrollOffset() const { return scroll_; }
    void setScrollOffset(float offset);
    float getMaxScrollOffset();

    void setContentSize(const Size& s) override;
    void draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) override;

    static constexpr const char* kLoadingText = "Loading\xE2\x80\xA6";
    static constexpr const char* kFailedText = "The page could not be loaded. Please try again later.";
    static constexpr float kFontSize = 18;
    static constexpr float kPadding = 12;
    static constexpr float kWheelLines = 3;  // lines scrolled by one wheel step
    static constexpr size_t kMaxPageText = 256 * 1024;

    WebView();

private:
    void show(State state, const std::string& text);
    void layout();
    Texture* lineTexture(size_t index);

    std::string url_;
    std::string offline_;
    bool scalesPageToFit_ = false;
    State state_ = State::Empty;
    std::string text_;
    std::vector<std::string> lines_;
    std::vector<RefPtr<Texture>> lineTextures_;  // made when first drawn
    bool layoutDirty_ = true;
    float scroll_ = 0;
    unsigned loadGeneration_ = 0;
    // Answers from the network hold a weak reference: a view removed before its page
    // arrived is simply not told.
    std::shared_ptr<WebView*> self_;
};

} // namespace tw
