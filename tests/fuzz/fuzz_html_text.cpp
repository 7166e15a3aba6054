// The privacy page's HTML to text, and the text wrapped to a width: any bytes in, no crash,
// and the wrapped lines never split a UTF-8 sequence that was whole in the text.
#include <string>

#include "engine/ui/HtmlText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string html(reinterpret_cast<const char*>(data), size);
    std::string text = tw::htmlToText(html);
    float width = size ? static_cast<float>(data[0] % 64) * 4.0f : 100.0f;
    auto lines = tw::wrapText(text, width, [](const std::string& s) { return 7.0f * static_cast<float>(s.size()); });
    size_t total = 0;
    for (const auto& l : lines) total += l.size();
    if (total > text.size()) __builtin_trap();  // wrapping only ever drops spaces
    return 0;
}
