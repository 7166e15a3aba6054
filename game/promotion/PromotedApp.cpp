/*
 * Shared helpers for promotion screens: one puts a downloaded picture on a sprite, one reports
 * touches through a callback, and one hands a link to the platform's URL opener.
 */
#include "game/promotion/PromotedApp.h"

#include <utility>

#include "engine/base/Context.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/TextureCache.h"

using namespace tw;

bool showDownloadedPicture(Sprite* sprite, const std::string& path) {
    if (!sprite || path.empty()) return false;
    Texture* tex = Context::getCurrent().getTextureCache().loadOutsideImage(path, kMaxPromotedPictureSide);
    if (!tex) {
        log("promotion: %s is not a picture we can show", path.c_str());
        return false;
    }
    // The size is read before the texture changes and put back afterwards: a 1024 by 512 picture
    // on a 200 by 200 sprite is squeezed to 200 by 200.
    const Size box = sprite->getContentSize();
    sprite->setTexture(tex);
    sprite->setContentSize(box);
    return true;
}

void listenForPromotionTouches(Node* owner, Vec2& lastTouch,
                               std::function<void(const std::vector<Touch*>&)> began) {
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [began = std::move(began)](const std::vector<Touch*>& touches, Event*) {
        began(touches);
    };
    // Holds lastTouch by reference, so that variable must outlive the listener; GamePlay passes
    // its own member, with itself as owner.
    auto remember = [&lastTouch](const std::vector<Touch*>& touches, Event*) {
        if (!touches.empty()) lastTouch = touches.front()->getLocation();
    };
    listener->onTouchesMoved = remember;
    listener->onTouchesEnded = remember;
    Context::getCurrent().getDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

void openPromotedLink(const std::string& url) { Context::getCurrent().getUrlOpener().open(url); }
