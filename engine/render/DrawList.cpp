#include "engine/render/DrawList.h"

#include <algorithm>
#include <string>

namespace tw {

void DrawList::sortByGlobalZ() {
    std::stable_sort(quads_.begin(), quads_.end(),
                     [](const DrawQuad& a, const DrawQuad& b) { return a.globalZ < b.globalZ; });
}

void DrawList::addQuad(Texture* tex, const Affine& world, const Rect& rect, const Rect& uv,
                       Color4B color, float globalZ, bool additive) {
    DrawQuad& q = add();
    q.texture = tex;
    q.globalZ = globalZ;
    q.additive = additive;
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}};
    const float us[4] = {uv.getMinX(), uv.getMaxX(), uv.getMaxX(), uv.getMinX()};
    const float vs[4] = {uv.getMaxY(), uv.getMaxY(), uv.getMinY(), uv.getMinY()};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = world.apply(corners[i]);
        q.v[i] = DrawVertex{p.x, p.y, us[i], vs[i], color};
    }
}

} // namespace tw
