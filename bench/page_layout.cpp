// Laying out a page for the privacy notice's web view when it arrives: the HTML to text and
// the text wrapped to the 800-point box in the window's font. All of it happens in one
// frame on the main thread, so a hostile page must cost no more than a normal one by much.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Context.h"
#include "engine/platform/sdl/SdlText.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/WebView.h"
#include "tests/support/Files.h"

using namespace tw;

namespace {

void layOut(benchmark::State& state, const std::string& html) {
    Context& ctx = Context::getCurrent();
    ctx.getFileUtils().setDefaultResourceRootPath(TW_SOURCE_ASSETS);
    ctx.setTextRasteriser(std::make_unique<SdlTextRasteriser>(ctx.getFileUtils()));
    size_t lines = 0;
    for (auto _ : state) {
        RefPtr<WebView> view(WebView::create());
        view->setContentSize(Size(800, 400));
        view->showPage(html);
        lines = view->getLines().size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
    state.counters["page KiB"] = double(html.size()) / 1024;
    ctx.setTextRasteriser(nullptr);
}

void BM_PageLayout_ShippedPrivacyPage(benchmark::State& s) {
    layOut(s, twtest::readFile(std::string(TW_SOURCE_ASSETS) + "/privacy/privacy.html"));
}
BENCHMARK(BM_PageLayout_ShippedPrivacyPage)->Unit(benchmark::kMillisecond);

// A page of 1 MiB of one word: every line is a piece of it.
void BM_PageLayout_OneWordOfOneMiB(benchmark::State& s) { layOut(s, std::string(1 << 20, 'w')); }
BENCHMARK(BM_PageLayout_OneWordOfOneMiB)->Unit(benchmark::kMillisecond);

// A page of 1 MiB of short words, as long as any page of words could be.
void BM_PageLayout_WordsOfOneMiB(benchmark::State& s) {
    std::string page;
    while (page.size() < (1u << 20)) page += "puppies like baths ";
    layOut(s, page);
}
BENCHMARK(BM_PageLayout_WordsOfOneMiB)->Unit(benchmark::kMillisecond);

} // namespace
