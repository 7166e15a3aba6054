#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tw {

enum class ResolutionPolicy { EXACT_FIT, SHOW_ALL, NO_BORDER };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8,
        multisamplingCount = 0;
};

// The view: a frame (window) size in pixels and the design canvas stretched onto it.
class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    static GLView* createWithRect(const std::string& name, const Rect& rect);
    static void setGLContextAttrs(const GLContextAttrs& a) { attrs_ = a; }
    static const GLContextAttrs& getGLContextAttrs() { return attrs_; }

    const std::string& getViewName() const { return name_; }
    void setFrameSize(float w, float h) { frame_ = Size(w, h); }
    const Size& getFrameSize() const { return frame_; }
    // Sets the design canvas (and the director's visible size).
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // A point in window pixels (origin top-left) to design points (origin bottom-left),
    // consistent with the stretch, whatever the window size.
    Vec2 viewToDesign(const Vec2& px) const;
    Vec2 designToView(const Vec2& pt) const;

private:
    GLView() = default;
    static inline GLContextAttrs attrs_{};
    std::string name_;
    Size frame_{960, 640};
    Size design_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
};

// The largest area of `frame` with the shape of `design`, centred in it. The desktop window
// shows the canvas there, with bars on a window of another shape, so round buttons stay
// round; inside the area the canvas is stretched as its policy says.
Rect canvasArea(const Size& frame, const Size& design);

} // namespace tw
