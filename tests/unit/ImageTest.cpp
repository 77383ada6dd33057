#include "resources/Image.h"

#include "../support/PngBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <unistd.h>

namespace {

// Three rows of three RGB pixels; each row one flat colour, top row first.
const std::vector<uint8_t> threeRows = {
    255, 0, 0, 255, 0, 0, 255, 0, 0,  // top: red
    0, 255, 0, 0, 255, 0, 0, 255, 0,  // middle: green
    0, 0, 255, 0, 0, 255, 0, 0, 255,  // bottom: blue
};

}  // namespace

TEST(Image, StoresTheBottomRowFirstWithBytesInOrder) {
    const std::vector<uint8_t> file = pngBytes(3, 3, 3, threeRows);
    Image image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size()));
    ASSERT_TRUE(image.isLoaded());
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 3);
    std::vector<uint8_t> expected(threeRows.begin() + 18, threeRows.end());
    expected.insert(expected.end(), threeRows.begin() + 9, threeRows.begin() + 18);
    expected.insert(expected.end(), threeRows.begin(), threeRows.begin() + 9);
    EXPECT_EQ(image.getPixels(), expected);
}

TEST(Image, KeepsTheChannelCountOfThePicture) {
    struct Case {
        int channels;
        int bits;
    };
    for (const Case& c : {Case{1, 8}, Case{2, 16}, Case{3, 24}, Case{4, 32}}) {
        const std::vector<uint8_t> pixels(static_cast<size_t>(2 * 2 * c.channels), 100);
        const std::vector<uint8_t> file = pngBytes(2, 2, c.channels, pixels);
        Image image;
        ASSERT_TRUE(image.loadFromMemory(file.data(), file.size())) << c.channels;
        EXPECT_EQ(image.getBytesPerPixel(), c.channels);
        EXPECT_EQ(image.getBitsPerPixel(), c.bits);
        EXPECT_EQ(image.getPixels().size(), pixels.size());
    }
}

TEST(Image, BytesThatAreNoPictureFailCleanly) {
    const std::vector<uint8_t> png = pngBytes(3, 3, 3, threeRows);
    const std::string text = "this is not a picture at all";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png header only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"chunk longer than the file", [&] {
             std::vector<uint8_t> bytes = png;
             bytes[33] = 0x2A;  // the first chunk after the header: 704 MB claimed
             return bytes;
         }()},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        Image image;
        EXPECT_FALSE(image.loadFromMemory(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE(image.isLoaded()) << c.what;
    }
}

// The size words of the header (bytes 16 to 23, big-endian) rewritten to more
// than 64 M pixels: the claim is refused before the decoder allocates for it.
TEST(Image, HeadersClaimingHugePicturesAreRefused) {
    const std::vector<uint8_t> small = pngBytes(2, 2, 4, std::vector<uint8_t>(16, 7));
    for (const auto& [w, h] : {std::pair{16384u, 8192u}, std::pair{1u, 1u << 27}, std::pair{20000u, 20000u}}) {
        std::vector<uint8_t> bytes = small;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
        }
        Image image;
        EXPECT_FALSE(image.loadFromMemory(bytes.data(), bytes.size())) << w << "x" << h;
        EXPECT_FALSE(image.isLoaded());
    }
    Image image;
    ASSERT_TRUE(image.loadFromMemory(small.data(), small.size()));
    EXPECT_EQ(image.getWidth(), 2);
}

// A TGA (2x2, 24 bits, stored plainly or run-length coded) whose data ends
// early is refused; the decoder alone would fill the missing pixels with zeros.
TEST(Image, TgaPicturesMustHoldTheirPixels) {
    const std::vector<uint8_t> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    std::vector<uint8_t> plain = header;
    plain.insert(plain.end(), 12, 200);
    std::vector<uint8_t> coded = header;
    coded[2] = 10;
    coded.insert(coded.end(), {0x83, 10, 20, 30});  // one run of four pixels
    for (const std::vector<uint8_t>* whole : {&plain, &coded}) {
        Image image;
        ASSERT_TRUE(image.loadFromMemory(whole->data(), whole->size()));
        EXPECT_EQ(image.getWidth(), 2);
        const std::vector<uint8_t> cut(whole->begin(), whole->end() - 1);
        EXPECT_FALSE(image.loadFromMemory(cut.data(), cut.size()));
    }
    std::vector<uint8_t> huge = coded;  // 65496 x 224 pixels claimed in 22 bytes
    huge[12] = 0xD8, huge[13] = 0xFF, huge[14] = 0xE0, huge[15] = 0;
    Image image;
    EXPECT_FALSE(image.loadFromMemory(huge.data(), huge.size()));
}

TEST(Image, DecodesAFileByPathAndReportsAMissingOne) {
    const std::string path = ::testing::TempDir() + "halvane_image_test_" + std::to_string(getpid()) + ".png";
    writeBytes(path, pngBytes(3, 3, 3, threeRows));
    Image image(path);
    EXPECT_TRUE(image.isLoaded());
    EXPECT_EQ(image.getName(), path);
    EXPECT_EQ(image.getPixels()[2], 255);  // bottom-left pixel is blue
    std::filesystem::remove(path);

    Image missing(path);
    EXPECT_FALSE(missing.isLoaded());
}

TEST(Image, AnEntryMissingFromTheArchiveIsNotLoaded) {
    Image image;
    image.setName("resources/graphics/none.png");
    EXPECT_FALSE(image.loadFromArchive());
    EXPECT_FALSE(image.isLoaded());
}

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Found by fuzzing: a JPEG Huffman table whose code counts add up to more than
// the decoder's 256 places made it write past them into its own state (only
// the fuzz build, with the decoder instrumented, sees the write itself). Such
// a file is refused before decoding; a sound JPEG still loads.
TEST(Image, JpegHuffmanTablesBeyondTheirRoomAreRefused) {
    const std::vector<uint8_t> sound = fileBytes(FIXTURES_DIR "/pictures/small.jpg");
    ASSERT_FALSE(sound.empty());
    Image image;
    EXPECT_TRUE(image.loadFromMemory(sound.data(), sound.size()));
    EXPECT_EQ(image.getWidth(), 8);
    std::vector<uint8_t> filled = {0xFF};  // a fill byte before the start marker
    filled.insert(filled.end(), sound.begin(), sound.end());
    EXPECT_TRUE(image.loadFromMemory(filled.data(), filled.size()));
    // The table right after a segment, after padding, after a damaged frame
    // header, in a file with fill bytes before its start marker.
    for (const char* name : {"huffman-overflow.jpg", "huffman-overflow-after-padding.jpg",
                             "huffman-overflow-after-damaged-frame.jpg", "huffman-overflow-after-fill-bytes.jpg"}) {
        const std::vector<uint8_t> crafted = fileBytes(std::string(FIXTURES_DIR "/../fuzz/regressions/PictureFuzz/") + name);
        ASSERT_FALSE(crafted.empty()) << name;
        EXPECT_FALSE(image.loadFromMemory(crafted.data(), crafted.size())) << name;
        EXPECT_FALSE(image.isLoaded()) << name;
    }
}
