/*
 * Fetches a page, reduces it to text and draws that text as scrollable lines inside a box. New
 * text, whether a page, a status line or the offline copy, goes through show(), which only stores
 * it and marks the layout dirty. Wrapping waits until layout() is called by drawing, scrolling or
 * a query for the lines, and a line's texture waits until that line is first drawn. The touch and
 * wheel listeners and the network answer all change the same scroll offset and text.
 */
#include "engine/ui/WebView.h"

#include <algorithm>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/net/HttpClient.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRasteriser.h"
#include "engine/scene/Director.h"
#include "engine/storage/Texture.h"
#include "engine/ui/HtmlText.h"

namespace tw {

namespace {

constexpr Color4B kTextColor{60, 60, 60, 255};

float measure(const std::string& s) { return Context::getCurrent().getTextRasteriser().measure(s, WebView::kFontSize); }

} // namespace

// The shared cell holds a plain pointer to the view and is owned by self_ alone, so it expires
// with the view. Locking it from a callback keeps the cell alive, not the view.
WebView::WebView() : self_(std::make_shared<WebView*>(this)) {}

WebView::~WebView() = default;

WebView* WebView::create() { return createAndInit<WebView>(); }

bool WebView::init() {
    setAnchorPoint({0.5f, 0.5f});
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) {
        if (!isVisible()) return false;
        Vec2 p = convertToNodeSpace(t->getLocation());
        const Size& s = getContentSize();
        return Rect(0, 0, s.width, s.height).containsPoint(p);
    };
    listener->onTouchMoved = [this](Touch* t, Event*) {
        // Dragging up reveals what is further down the page.
        float dy = convertToNodeSpace(t->getLocation()).y - convertToNodeSpace(t->getPreviousLocation()).y;
        // Both points are converted to node space first, so the text keeps pace with the finger
        // when the view is scaled. A drag that began inside goes on scrolling after it leaves the
        // box.
        setScrollOffset(scroll_ + dy);
    };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The wheel over the box scrolls a few lines a step, towards the top for a step away.
    auto* wheel = EventListenerMouseWheel::create();
    wheel->onScroll = [this](Vec2 at, float dy, Event* e) {
        if (!isVisible()) return;
        Vec2 p = convertToNodeSpace(at);
        const Size& s = getContentSize();
        if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return;
        setScrollOffset(scroll_ - dy * kWheelLines * getLineHeight());
        e->stopPropagation();
    };
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, this);
    return true;
}

void WebView::loadURL(const std::string& url) {
    url_ = url;
    Context::getCurrent().getTrace().emit("webview", {{"url", url}});
    show(State::Loading, offline_.empty() ? kLoadingText : offline_);

    // Each request carries its own number. After two quick calls the counter stands at 2, so the
    // answer that captured 1 no longer matches and is dropped.
    const unsigned generation = ++loadGeneration_;
    auto request = network::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(network::HttpRequest::Type::GET);
    request->setTag("webview");
    std::weak_ptr<WebView*> weak = self_;
    request->setResponseCallback([weak, generation](network::HttpClient*, network::HttpResponse* r) {
        auto self = weak.lock();
        if (!self || (*self)->loadGeneration_ != generation) return;
        WebView* view = *self;
        if (!r->isSucceed()) {
            log("webview: %s could not be loaded: %s", view->url_.c_str(), r->getErrorBuffer());
            // The offline copy, already on screen, stays where it is, scrolled as it was.
            if (view->offline_.empty()) view->show(State::Failed, kFailedText);
            else view->state_ = State::Failed;
            return;
        }
        const std::vector<char>& body = *r->getResponseData();
        view->showPage(std::string(body.begin(), body.end()));
    });
    Context::getCurrent().getHttpClient().send(request);
}

void WebView::setOfflineCopy(const std::string& text) {
    offline_ = text;
    // The state is passed through unchanged, so a copy set during a load leaves it Loading.
    // Clearing the copy does not touch the text already on screen.
    if (state_ != State::Loaded && !offline_.empty()) show(state_, offline_);
}

void WebView::showPage(const std::string& html) {
    // The page's first bytes, cut between characters; its text is no longer than that.
    size_t take = std::min(html.size(), kMaxPageText);
    while (take < html.size() && take > 0 && (static_cast<unsigned char>(html[take]) & 0xC0) == 0x80) --take;
    show(State::Loaded, htmlToText(html.substr(0, take)));
}

void WebView::show(State state, const std::string& text) {
    state_ = state;
    text_ = text;
    scroll_ = 0;
    layoutDirty_ = true;
}

void WebView::setContentSize(const Size& s) {
    Node::setContentSize(s);
    layoutDirty_ = true;
}

void WebView::layout() {
    if (!layoutDirty_) return;
    // Cleared before the work, because getMaxScrollOffset() below calls layout() again and would
    // otherwise recurse without end.
    layoutDirty_ = false;
    lines_ = wrapText(text_, getContentSize().width - 2 * kPadding, measure);
    // Textures are matched to lines by index, so the old ones must go whenever the lines change.
    lineTextures_.assign(lines_.size(), RefPtr<Texture>());
    // A wider box can wrap the text into fewer lines, leaving the old offset past the new end.
    scroll_ = std::clamp(scroll_, 0.0f, getMaxScrollOffset());
}

const std::vector<std::string>& WebView::getLines() {
    layout();
    return lines_;
}

float WebView::getLineHeight() const {
    return Context::getCurrent().getTextRasteriser().lineHeight(kFontSize);
}

float WebView::getMaxScrollOffset() {
    layout();
    // 40 lines of 20 points make 800 + 24 = 824; in a box 300 high the offset can reach 524. Text
    // shorter than the box gives 0.
    float textHeight = static_cast<float>(lines_.size()) * getLineHeight() + 2 * kPadding;
    return std::max(0.0f, textHeight - getContentSize().height);
}

void WebView::setScrollOffset(float offset) {
    layout();
    scroll_ = std::clamp(offset, 0.0f, getMaxScrollOffset());
}

Texture* WebView::lineTexture(size_t index) {
    if (lineTextures_[index]) return lineTextures_[index].get();
    // A blank line has no texture, but draw() still counts its index, so its gap remains on the
    // page.
    if (lines_[index].empty()) return nullptr;
    Texture* tex = Context::getCurrent().getTextRasteriser().rasterise(lines_[index], kFontSize, kTextColor, "webview-line:" + std::to_string(index));
    // A failure is not stored, so the next draw tries this line again.
    if (!tex) return nullptr;
    lineTextures_[index] = tex;
    return tex;
}

void WebView::draw(DrawList& list, const Affine& world, uint8_t opacity, float globalZ) {
    if (opacity == 0) return;
    layout();
    const Size& box = getContentSize();
    list.addQuad(nullptr, world, Rect(0, 0, box.width, box.height), Rect(0, 0, 1, 1),
                 Color4B{255, 255, 255, opacity}, globalZ);

    // Lines are cut to the box through their texture coordinates, so scrolled text never
    // spills over the page's edges.
    const float lineHeight = getLineHeight();
    // Here y grows upwards: unscrolled, the first line starts kPadding below the box's top, and
    // scrolling lifts it.
    const float top = box.height - kPadding + scroll_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const float lineTop = top - static_cast<float>(i) * lineHeight;
        if (lineTop - lineHeight >= box.height) continue;  // above the box
        if (lineTop <= 0) break;                            // below it: so is everything after
        Texture* tex = lineTexture(i);
        if (!tex) continue;
        const float w = static_cast<float>(tex->getPixelsWide());
        const float h = static_cast<float>(tex->getPixelsHigh());
        const float x0 = kPadding, x1 = std::min(kPadding + w, box.width);
        const float y0 = std::max(lineTop - h, 0.0f), y1 = std::min(lineTop, box.height);
        if (x1 <= x0 || y1 <= y0) continue;
        // In a box 300 high scrolled by 30, the first line's top is at 318. With a texture 20
        // high, y runs from 298 to 300 and v from 0.9 to 1, so just its lowest tenth is drawn.
        const float vTop = (lineTop - y1) / h, vBottom = (lineTop - y0) / h;
        list.addQuad(tex, world, Rect(x0, y0, x1 - x0, y1 - y0), Rect(0, vTop, (x1 - x0) / w, vBottom - vTop),
                     Color4B{255, 255, 255, opacity}, globalZ);
    }
}

} // namespace tw
