// The promotion feeds' value extraction: any answer from the server gives values that are
// pieces of the answer itself, for every element name the feed client asks for.
#include <string>

#include "game/promotion/Promotion.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string doc(reinterpret_cast<const char*>(data), size);
    size_t total = 0;
    for (const char* tag : {"name", "portrait", "landscape", "link", "showAd", "image"}) {
        for (const std::string& v : Promotion::getData(doc, tag)) {
            if (doc.find(v) == std::string::npos) __builtin_trap();
            total += v.size();
        }
    }
    if (total > doc.size() * 6) __builtin_trap();  // no value counted twice for one tag
    return 0;
}
