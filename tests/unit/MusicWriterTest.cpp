/*
 * Renders a tiny score to Ogg Vorbis files in a scratch directory and checks their bytes, their
 * decoded format and the failure message. The fixture parses the score once per test, and its
 * write helper builds a new synthesizer and writer for each file, leaving the writer's text in
 * message. The last test needs no score: it stamps a hand-built Ogg page and checks how incomplete
 * pages are refused.
 */
#include "forge/music/MusicWriter.h"
#include "forge/music/OggSerialStamp.h"
#include "forge/music/ScoreParser.h"

#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const char* shortScore = R"(
bars 1
voice kick kick
voice hat hat
pattern beat kick
  x... x... x... x...
end
pattern hats hat
  ..x. ..x. ..x. ..x.
end
play 1 beat hats
)";

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MusicWriterFiles : public testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test writes a score that did
    // not parse.
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        ScoreParser parser("short");
        ASSERT_TRUE(parser.parse(shortScore)) << parser.message();
        score = parser.score();
    }

    bool write(const std::string& path) {
        Synthesizer synthesizer(score);
        MusicWriter writer;
        bool ok = writer.write(synthesizer, path);
        message = writer.message();
        return ok;
    }

    ScratchDirectory scratch;
    Score score;
    std::string message;
};

TEST_F(MusicWriterFiles, WritesTheSameStereoOggVorbisFileEveryTime) {
    std::string first = (scratch / "first.ogg").string();
    std::string second = (scratch / "second.ogg").string();
    ASSERT_TRUE(write(first)) << message;
    ASSERT_TRUE(write(second)) << message;
    EXPECT_EQ(readBytes(first), readBytes(second));

    // The stamped file still decodes: every page checksum is right.
    SF_INFO info{};
    // For reading, libsndfile wants the format field zeroed beforehand, which the empty braces of
    // info do.
    SNDFILE* file = sf_open(first.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    // Holds 88232 stereo frames, 176464 floats. The read asks for 32 frames more than expected, so
    // a file that is too long shows up as a larger count.
    std::vector<float> samples(2 * 88200 + 64);
    EXPECT_EQ(sf_readf_float(file, samples.data(), 88200 + 32), 88200);
    sf_close(file);
    EXPECT_FALSE(std::filesystem::exists(first + ".encoding"));
}

TEST_F(MusicWriterFiles, FailsNamingTheFileWhenItsDirectoryIsMissing) {
    std::string path = (scratch / "missing/song.ogg").string();
    EXPECT_FALSE(write(path));
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(OggSerialStamp, RejectsBytesThatAreNotWholePages) {
    // The header takes 27 bytes, its last one giving 2 segments; their lengths 3 and 1 announce
    // the 4 body bytes, 33 in all. Keeping 10 bytes cuts the header, 28 leaves one of two lengths,
    // and 31 leaves two of four body bytes.
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 1, 'a', 'b', 'c', 'd'};
    const struct {
        size_t keep;
        const char* reason;
    } cuts[] = {{10, "no Ogg page header at byte 0"},
                {28, "page at byte 0 is cut short in its segment table"},
                {31, "page at byte 0 is cut short in its body"}};
    for (const auto& cut : cuts) {
        std::vector<uint8_t> bytes(page.begin(), page.begin() + static_cast<long>(cut.keep));
        std::string reason;
        EXPECT_FALSE(OggSerialStamp::apply(bytes, 7, reason));
        EXPECT_EQ(reason, cut.reason);
    }
    std::vector<uint8_t> whole = page;
    std::string reason;
    EXPECT_TRUE(OggSerialStamp::apply(whole, 7, reason)) << reason;
    // The serial number sits at bytes 14 to 17, low byte first, so 7 replaces the 1.
    EXPECT_EQ(whole[14], 7);
    whole.push_back('X');
    EXPECT_FALSE(OggSerialStamp::apply(whole, 7, reason));
    EXPECT_EQ(reason, "no Ogg page header at byte 33");
}

}  // namespace
