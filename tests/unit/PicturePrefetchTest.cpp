/*
 * Checks PicturePrefetch against real PNG files in a scratch directory. The constructor gets the
 * list of names, and take() then hands over one picture by name, or a null pointer when it cannot
 * be read. Each written file carries its own red value, so a picture handed out under the wrong
 * name shows up.
 */
#include "../support/PngBytes.h"
#include "../support/ScratchDirectory.h"
#include "resources/Image.h"
#include "resources/PicturePrefetch.h"
#include "resources/ResourceAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 2 x 1 RGB picture whose first pixel's red value tells it apart.
std::string writePicture(const ScratchDirectory& dir, const std::string& name, uint8_t red) {
    const std::string path = (dir / name).string();
    writeBytes(path, pngBytes(2, 1, 3, {red, 0, 0, 0, 0, 0}));
    return path;
}

uint8_t redOf(const Image& picture) { return picture.getPixels().at(0); }

}  // namespace

TEST(PicturePrefetch, HandsOutEachPictureInAnyOrder) {
    ScratchDirectory dir;
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back(writePicture(dir, "p" + std::to_string(i) + ".png", uint8_t(10 * i)));
    names.push_back(names[3]);  // a file named twice is decoded once
    PicturePrefetch pictures(names, Files);
    // Starts with the last name listed, so a take cannot depend on the order of the list.
    for (int i : {11, 0, 5, 3, 1, 2, 4, 6, 7, 8, 9, 10}) {
        const std::unique_ptr<Image> picture = pictures.take(names[i]);
        ASSERT_TRUE(picture) << i;
        EXPECT_EQ(redOf(*picture), 10 * i) << i;
    }
    // Taken before, or never listed: decoded on the spot.
    const std::unique_ptr<Image> again = pictures.take(names[3]);
    ASSERT_TRUE(again);
    EXPECT_EQ(redOf(*again), 30);
    // The file is written while the argument is evaluated, after the prefetch was built, so it
    // cannot have been in the list.
    const std::unique_ptr<Image> unlisted = pictures.take(writePicture(dir, "late.png", 200));
    ASSERT_TRUE(unlisted);
    EXPECT_EQ(redOf(*unlisted), 200);
}

TEST(PicturePrefetch, MissingOrBrokenPicturesGiveNone) {
    ScratchDirectory dir;
    const std::string broken = dir.write("broken.png", "not a picture").string();
    const std::string missing = (dir / "missing.png").string();
    PicturePrefetch pictures({missing, broken}, Files);
    EXPECT_FALSE(pictures.take(broken));
    EXPECT_FALSE(pictures.take(missing));
}

TEST(PicturePrefetch, GoingAwayBeforeEveryPictureIsTakenStopsTheWorkers) {
    ScratchDirectory dir;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back(writePicture(dir, "q" + std::to_string(i) + ".png", 1));
    for (int round = 0; round < 10; ++round) {
        // Each round destroys the prefetch with 39 of 40 pictures untaken; the loop goes on only
        // if the destructor returns.
        PicturePrefetch pictures(names, Files);
        EXPECT_TRUE(pictures.take(names[round]));
    }
    // An empty list must also build and go away without hanging.
    PicturePrefetch none({}, Files);
}
