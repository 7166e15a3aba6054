// Image sizes come from the file header alone: a PNG's first 33 bytes, a JPEG's
// segment headers up to its frame header.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/storage/TextureCache.h"
#include "tests/support/TempDir.h"

using namespace tw;

namespace {

// Builds exactly 33 bytes: 8 of signature, 4 of length, 4 of type, 13 of data and 4 of CRC. The
// cases below cut and patch the result by these offsets.
std::string pngHeader(unsigned w, unsigned h) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Each side is written as four bytes, highest first: 300 becomes 00 00 01 2C.
    for (unsigned v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5);  // depth, colour type, compression, filter, interlace
    b += std::string(4, '\0');               // CRC: not checked for a size
    return b;
}

std::string jpegHeader(unsigned w, unsigned h, bool fillBytes) {
    std::string b("\xFF\xD8", 2);
    b += std::string("\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);  // APP0, 16 bytes long
    // Extra FF bytes may stand before a marker, and a reader has to skip them to find the frame
    // header.
    if (fillBytes) b += "\xFF\xFF";
    b += std::string("\xFF\xC0\x00\x11\x08", 5);
    // Height comes before width here, the reverse of the PNG header, and each has two bytes, so
    // 480 is written as 01 E0.
    b += static_cast<char>(h >> 8);
    b += static_cast<char>(h & 0xFF);
    b += static_cast<char>(w >> 8);
    b += static_cast<char>(w & 0xFF);
    b += std::string(12, '\x01');
    return b;
}

TEST(ImageSize, ComesFromTheHeaderAlone) {
    twtest::TempDir folder("tw-imgsize-");
    const std::string& dir = folder.path();
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int w, h;
    };
    // Type bytes 12 to 15 are swapped to make the case without IHDR. The JPEG cut at 22 bytes (2 +
    // 18 + 2) ends right after the frame marker, before any size.
    const std::string png = pngHeader(300, 17);
    const Case cases[] = {
        {"header only.png", png, true, 300, 17},  // nothing after the 33 bytes is needed
        {"cut short.png", png.substr(0, 32), false, 0, 0},
        {"zero wide.png", pngHeader(0, 17), false, 0, 0},
        {"too wide.png", pngHeader(0x80000000u, 17), false, 0, 0},
        {"no IHDR.png", png.substr(0, 12) + "IDAT" + png.substr(16), false, 0, 0},
        {"photo.jpg", jpegHeader(512, 256, false), true, 512, 256},
        {"filled.jpg", jpegHeader(640, 480, true), true, 640, 480},
        {"no frame.jpg", jpegHeader(640, 480, false).substr(0, 22), false, 0, 0},
        {"text.png", "not a picture at all, just words", false, 0, 0},
        {"empty.png", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is read.
        std::ofstream(dir + c.name, std::ios::binary) << c.bytes;
        // Zeroed for each case, so a size left from the case before cannot pass for this one.
        int w = 0, h = 0;
        EXPECT_EQ(readImageSize(dir + c.name, w, h), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.name;
            EXPECT_EQ(h, c.h) << c.name;
        }
    }
    int w = 0, h = 0;
    EXPECT_FALSE(readImageSize(dir + "absent.png", w, h));
    EXPECT_TRUE(readImageSize(std::string(TW_TEST_FIXTURES) + "/scenes/img/box.png", w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
}

} // namespace
