// The doctor's through the binary: from the selection through both patients to the
// level-complete popup, and its next button into dress-up (tests/e2e/scripts/
// treatment_session.txt; with --render its screenshot lines take the pictures).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Session.h"

namespace {

// The script without its screenshot lines, which need --render.
std::string scriptWithoutScreenshots() {
    std::ifstream in(std::string(TW_TEST_DIR) + "/e2e/scripts/treatment_session.txt");
    std::stringstream out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("screenshot", 0) != 0) out << line << '\n';
    return out.str();
}

TEST(TreatmentSession, BothPatientsToThePopupAndOnIntoDressUp) {
    const auto started = std::chrono::steady_clock::now();
    auto r = twtest::runSession(scriptWithoutScreenshots());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "treatment session: " << r.trace.back()["t"].get<double>() << " s of play in " << wall
              << " s of wall time (headless, no drawing)\n";
    ASSERT_EQ(r.status, 0) << r.stderrText;

    const std::vector<std::string> want = {"Splash", "MainMenu", "GamePlaySceneSelection", "GamePlaySceneTreatment",
                                           "GamePlaySceneDressUp"};
    EXPECT_EQ(r.scenes(), want);

    auto count = [&](const std::string& file) {
        int n = 0;
        for (auto& e : r.events("effect")) n += e["file"] == file;
        return n;
    };
    // Five pieces per patient, each snapping in; one whole bone each.
    EXPECT_EQ(count("sounds/tool/bone-fine.mp3"), 10);
    EXPECT_EQ(count("sounds/completion.mp3"), 2);
    EXPECT_EQ(count("sounds/tool/injection.mp3"), 2);
    // The popup once, after the second patient (the check-up's cheer, then the popup's own),
    // and dress-up after its next button.
    EXPECT_EQ(count("sounds/congratulation.mp3"), 2);
    EXPECT_EQ(count("sounds/star-particles-2.mp3"), 1);
    const double popup = r.firstTime("effect", "file", "sounds/congratulation.mp3");
    const double secondPatient = r.firstTime("timeline", "anim", "dog2");
    EXPECT_GT(popup, secondPatient);
    EXPECT_GT(r.firstTime("scene", "name", "GamePlaySceneDressUp"), popup);
    // Each praise is one of the vet's nine clips: six instruments' and bones' per patient.
    int praise = 0;
    for (auto& e : r.events("effect")) praise += e["file"].get<std::string>().rfind("sounds/tool/speaking1/", 0) == 0;
    EXPECT_EQ(praise, 11 + 12) << "the second patient's arrival is praised too";
}

} // namespace
