#pragma once
#include <vector>

#include "engine/scene/Layer.h"
#include "game/parents/ParentSettings.h"
#include "game/services/Music.h"

namespace tw {
class Label;
class Scene;
class Sprite;
} // namespace tw

class pvAppsPolicy;

// The parents' corner: one screen, behind the parental gate, with every setting a parent
// owns. Each row applies at once and is written to the user's parents.json; a row the
// machine's own file locks shows a padlock and does not change. It leads back to the main
// menu (its back button or the back key) and opens the privacy notice.
class ParentsCorner : public tw::Layer, public Music {
public:
    static tw::Scene* createScene();
    static ParentsCorner* create();

    bool init() override;
    void onEnter() override;
    bool onTouchBegan(tw::Touch* touch, tw::Event* event) override;
    void onKeyReleased(tw::KeyCode code, tw::Event* event) override;

    // One row of the screen. Switches flip a flag; the others have buttons of their own.
    struct Row {
        enum class Kind { Switch, Volume, TimeLimit, Photos, Privacy };
        Kind kind;
        tw::ParentKey key;
        const char* label;
        const char* name;   // the row's node name ("musicRow", ...)
        float x, y;         // centre
    };
    static const std::vector<Row>& rows();

private:
    struct RowNodes {
        const Row* row = nullptr;
        tw::Sprite* box = nullptr;
        tw::Sprite* toggle = nullptr;   // a switch's picture
        tw::Label* value = nullptr;     // volume, folder
        std::vector<tw::Sprite*> buttons;  // volume -, +; the four limits
        tw::Sprite* lock = nullptr;
    };
    void buildRow(const Row& row);
    void refresh();
    void pressRow(RowNodes& r, tw::Vec2 p);
    void change(tw::ParentKey key, const tw::ParentSettings::Value& v);
    void openPrivacy();
    void back();

    std::vector<RowNodes> rows_;
    tw::Sprite* backButton_ = nullptr;
    pvAppsPolicy* notice_ = nullptr;
    bool leaving_ = false;
};
