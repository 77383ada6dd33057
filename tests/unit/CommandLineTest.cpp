#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Arguments {
    explicit Arguments(std::vector<std::string> words) : words(std::move(words)) {
        for (std::string& word : this->words) pointers.push_back(word.data());
    }
    int count() { return static_cast<int>(words.size()); }
    char** vector() { return pointers.data(); }
    std::vector<std::string> words;
    std::vector<char*> pointers;
};

}  // namespace

TEST(CommandLine, OptionsAreTakenOutSoTheScriptStaysTheFirstArgument) {
    Arguments args({"halvane", "--files", "--size", "320x180", "intro.txt", "--windowed", "--no-launcher"});
    CommandLine options;
    ASSERT_TRUE(options.parse(args.count(), args.vector()));
    EXPECT_TRUE(options.files);
    EXPECT_TRUE(options.windowed);
    EXPECT_TRUE(options.noLauncher);
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 180);
    ASSERT_EQ(options.remainingCount(), 2);
    EXPECT_STREQ(options.remainingArguments()[0], "halvane");
    EXPECT_STREQ(options.remainingArguments()[1], "intro.txt");
    EXPECT_EQ(options.remainingArguments()[2], nullptr);
}

TEST(CommandLine, NoOptionsLeavesTheArgumentsUnchanged) {
    Arguments args({"halvane", "", "second"});
    CommandLine options;
    ASSERT_TRUE(options.parse(args.count(), args.vector()));
    ASSERT_EQ(options.remainingCount(), 3);
    EXPECT_STREQ(options.remainingArguments()[1], "");
    EXPECT_FALSE(options.files || options.noLauncher || options.windowed || options.help);
}

TEST(CommandLine, BadOptionsAreRejectedWithAMessage) {
    const std::vector<std::vector<std::string>> cases = {
        {"halvane", "--fullscreen"}, {"halvane", "--size"},       {"halvane", "--size", "1280"},
        {"halvane", "--size", "x720"}, {"halvane", "--size", "0x720"}, {"halvane", "--size", "12a0x720"},
    };
    for (const auto& words : cases) {
        Arguments args(words);
        CommandLine options;
        EXPECT_FALSE(options.parse(args.count(), args.vector())) << words.back();
        EXPECT_FALSE(options.getError().empty()) << words.back();
    }
}
