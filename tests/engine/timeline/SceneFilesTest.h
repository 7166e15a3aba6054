#pragma once
// Engine tests over the small scene, particle and image files in tests/fixtures/scenes.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Context.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/timeline/SceneReader.h"
#include "tests/support/GameTest.h"

namespace twtest {

class SceneFilesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto* files = &tw::Context::getCurrent().getFileUtils();
        files->setDefaultResourceRootPath(TW_TEST_FIXTURES "/scenes");
        files->setSearchPaths({});
        tw::SceneReader::purgeCache();
    }

    // Runs a scene whose main layer holds `node`; returns the layer.
    tw::Layer* stage(tw::Node* node) {
        tw::Scene* scene = tw::Scene::create();
        tw::Layer* layer = tw::Layer::create();
        scene->addChild(layer);
        if (node) layer->addChild(node);
        run(scene);
        return layer;
    }

    // Runs `fn`, which must fail in strict mode with a message containing `part`.
    template <class Fn>
    void expectProblem(Fn fn, const std::string& part) {
        try {
            fn();
            ADD_FAILURE() << "no asset problem; expected one mentioning: " << part;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }

    // Log lines written since the start of the test that contain `part`.
    int logged(const std::string& part) const {
        int n = 0;
        for (auto& e : events("log"))
            if (e["text"].get<std::string>().find(part) != std::string::npos) ++n;
        return n;
    }
};

} // namespace twtest
