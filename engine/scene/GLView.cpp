/*
 * Holds the window's size and the design canvas, and converts points between them with a separate
 * scale for x and y. The design size is also passed on to the current context's Director, which
 * layers read their size from.
 */
#include "engine/scene/GLView.h"

#include <algorithm>

#include "engine/base/Context.h"
#include "engine/scene/Director.h"

namespace tw {

GLView* GLView::create(const std::string& name) { return createWithRect(name, Rect(0, 0, 960, 640)); }

GLView* GLView::createWithRect(const std::string& name, const Rect& rect) {
    auto* v = new GLView();
    v->name_ = name;
    v->frame_ = rect.size;
    v->autorelease();
    return v;
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    design_ = Size(w, h);
    policy_ = policy;
    Context::getCurrent().getDirector().setDesignSize(design_);
}

// Only exact fit is used by the game: x and y stretch independently.
Rect canvasArea(const Size& frame, const Size& design) {
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0)
        return Rect(0, 0, frame.width, frame.height);
    // The smaller ratio makes both sides fit. A 960 x 640 design in a 1920 x 1200 frame gives k =
    // min(2, 1.875), an area of 1800 x 1200 and bars of 60 at left and right.
    const float k = std::min(frame.width / design.width, frame.height / design.height);
    const float w = design.width * k, h = design.height * k;
    return Rect((frame.width - w) / 2, (frame.height - h) / 2, w, h);
}

Vec2 GLView::viewToDesign(const Vec2& px) const {
    float sx = frame_.width > 0 ? design_.width / frame_.width : 1;
    float sy = frame_.height > 0 ? design_.height / frame_.height : 1;
    // Scales first, then flips y: with a 640 high design, pixel row 0 becomes y = 640.
    return {px.x * sx, design_.height - px.y * sy};
}

Vec2 GLView::designToView(const Vec2& pt) const {
    float sx = design_.width > 0 ? frame_.width / design_.width : 1;
    float sy = design_.height > 0 ? frame_.height / design_.height : 1;
    return {pt.x * sx, (design_.height - pt.y) * sy};
}

} // namespace tw
