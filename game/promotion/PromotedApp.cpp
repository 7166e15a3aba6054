#include "game/promotion/PromotedApp.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"

using namespace tw;

bool showDownloadedPicture(Sprite* sprite, const std::string& path) {
    if (!sprite || path.empty()) return false;
    Texture* tex = TextureCache::getInstance()->loadOutsideImage(path, kMaxPromotedPictureSide);
    if (!tex) {
        log("promotion: %s is not a picture we can show", path.c_str());
        return false;
    }
    const Size box = sprite->getContentSize();
    sprite->setTexture(tex);
    sprite->setContentSize(box);
    return true;
}

void openPromotedLink(const std::string& url) { Application::getInstance()->openURL(url); }
