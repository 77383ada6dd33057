/*
 * Exercises FileBuffer, a byte buffer with a read cursor, first purely in memory and then against
 * real files. The in-memory tests append values and read them back through the cursor, checking
 * layout, position and an overrun flag that reports reads beyond the data. The on-disk tests work
 * in a ScratchDirectory and pin down what opening alone does to a file, what save() adds, and
 * which failures isLoaded() and save() report. Appended bytes stay in memory until save(), so
 * several tests compare the file's content with and without that call.
 */
#include "resources/FileBuffer.h"

#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Appending does not move the read cursor, so the returned buffer is read from its first byte.
std::unique_ptr<FileBuffer> bufferOf(const std::string& bytes) {
    auto buffer = std::make_unique<FileBuffer>("memory");
    buffer->appendString(bytes);
    return buffer;
}

// Built from an iterator range so zero bytes survive into the string that the tests compare.
std::string bytesOf(const FileBuffer& buffer) {
    const std::vector<uint8_t> bytes = buffer.getBytes();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(FileBuffer, ReadsPastTheEndYieldZeroAndRaiseTheOverrunFlag) {
    FileBuffer buffer("memory");
    buffer.appendInt(7);
    buffer.appendByte(1);
    EXPECT_EQ(buffer.readInt(), 7);
    EXPECT_FALSE(buffer.hasOverrun());
    // One byte is left, too few for a word: the result is 0, not a value of 1 pieced together from
    // that byte.
    EXPECT_EQ(buffer.readInt(), 0);
    EXPECT_TRUE(buffer.hasOverrun());
}

TEST(FileBuffer, AppendsLittleEndianWordsWithoutPadding) {
    FileBuffer buffer("memory");
    buffer.appendByte(0xAB);
    buffer.appendInt(0x01020304);
    buffer.appendUInt(0xFFFFFFFEu);
    buffer.appendFloat(1.0f);
    buffer.appendString("hi");
    // The explicit length is needed because the literal contains zero bytes: 1 + 4 + 4 + 4 + 2 =
    // 15. 1.0f is 0x3F800000, hence 00 00 80 3F in little-endian order.
    EXPECT_EQ(bytesOf(buffer), std::string("\xAB\x04\x03\x02\x01\xFE\xFF\xFF\xFF\x00\x00\x80\x3Fhi", 15));
}

TEST(FileBuffer, ReadsWordsAtUnalignedPositionsAndAdvancesByFour) {
    FileBuffer buffer("memory");
    buffer.appendByte(9);
    buffer.appendInt(-123456);
    buffer.appendFloat(-2.5f);
    buffer.appendUInt(0x80000000u);

    // Skipping the single byte puts the words at 1, 5 and 9, none a multiple of four; the data
    // ends at 13.
    buffer.setPosition(1);
    EXPECT_EQ(buffer.readInt(), -123456);
    EXPECT_EQ(buffer.getPosition(), 5u);
    EXPECT_EQ(buffer.readFloat(), -2.5f);
    EXPECT_EQ(buffer.getPosition(), 9u);
    EXPECT_EQ(static_cast<uint32_t>(buffer.readInt()), 0x80000000u);
    EXPECT_EQ(buffer.remaining(), 0u);
    EXPECT_FALSE(buffer.hasOverrun());

    // A read that starts exactly at the end already counts as an overrun, while consuming the last
    // word did not.
    EXPECT_EQ(buffer.readFloat(), 0.0f);
    EXPECT_TRUE(buffer.hasOverrun());
}

TEST(FileBuffer, RemainingIsZeroWhenTheCursorIsPastTheEnd) {
    auto buffer = bufferOf("abc");
    buffer->setPosition(1);
    EXPECT_EQ(buffer->remaining(), 2u);
    // The cursor may be set beyond the data. The count is compared as unsigned, so a plain 3 - 100
    // would wrap to a huge number instead of giving 0.
    buffer->setPosition(100);
    EXPECT_EQ(buffer->remaining(), 0u);
    EXPECT_EQ(buffer->readInt(), 0);
    EXPECT_TRUE(buffer->hasOverrun());
}

TEST(FileBuffer, ReadCStringTakesBytesUpToAndIncludingTheZero) {
    // The length of 8 keeps the embedded zeros; without it the string would end after "abc".
    auto buffer = bufferOf(std::string("abc\0\0de\0", 8));
    EXPECT_EQ(buffer->readCString(), "abc");
    EXPECT_EQ(buffer->getPosition(), 4u);
    EXPECT_EQ(buffer->readCString(), "Object");  // an empty string names a nameless item
    EXPECT_EQ(buffer->getPosition(), 5u);
    EXPECT_EQ(buffer->readCString(), "de");
    EXPECT_EQ(buffer->getPosition(), 8u);
    EXPECT_FALSE(buffer->hasOverrun());
}

TEST(FileBuffer, ReadCStringWithoutTerminatorStopsAtTheEnd) {
    auto buffer = bufferOf("name");
    // The four unterminated bytes are consumed but not returned. The result is truly empty, unlike
    // a terminated empty string, which reads as "Object".
    EXPECT_EQ(buffer->readCString(), "");
    EXPECT_TRUE(buffer->hasOverrun());
    EXPECT_EQ(buffer->remaining(), 0u);
    EXPECT_EQ(buffer->readCString(), "");
}

struct LinesCase {
    std::string bytes;
    std::vector<std::string> lines;
};

class FileBufferLines : public testing::TestWithParam<LinesCase> {};

TEST_P(FileBufferLines, SplitsAtLineEnds) {
    EXPECT_EQ(bufferOf(GetParam().bytes)->getLines(), GetParam().lines);
}

// Each \n ends a line and takes at most one \r directly before it, so "a\r\r\nb" keeps one \r and
// a lone \r splits nothing. Two line ends give three lines: text ending in \n has a final empty
// line, and empty input still gives one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileBufferLines,
    testing::Values(LinesCase{"", {""}}, LinesCase{"a\nb", {"a", "b"}}, LinesCase{"a\nb\n", {"a", "b", ""}},
                    LinesCase{"a\r\nb\n", {"a", "b", ""}}, LinesCase{"a\r\nb", {"a", "b"}},
                    LinesCase{"a\rb", {"a\rb"}}, LinesCase{"a\r", {"a\r"}}, LinesCase{"a\r\r\nb", {"a\r", "b"}},
                    LinesCase{"\n\n", {"", "", ""}}, LinesCase{std::string("a\0b\n", 4), {std::string("a\0b", 3), ""}}));

TEST(FileBuffer, TextKeepsEveryByte) {
    // The same \r\n that getLines() strips must stay in getText(), as must the zero byte.
    const std::string bytes("x\0y\r\n", 5);
    EXPECT_EQ(bufferOf(bytes)->getText(), bytes);
}

class FileBufferOnDisk : public testing::Test {
protected:
    ScratchDirectory scratch;
    // Only builds the path; nothing is created, so tests can also use it for files that must be
    // missing.
    std::string file(const std::string& name) const { return (scratch / name).string(); }
};

TEST_F(FileBufferOnDisk, WrittenFileReadsBackByteForByte) {
    const std::string path = file("out.bin");
    {
        FileBuffer out(path, FileBuffer::Write);
        ASSERT_TRUE(out.isLoaded());
        out.appendInt(42);
        out.appendFloat(0.25f);
        out.appendString(std::string("text\0", 5));
        EXPECT_TRUE(out.save());
        EXPECT_FALSE(out.save());  // the stream is closed once saved
    }
    FileBuffer in(path, FileBuffer::Read);
    ASSERT_TRUE(in.isLoaded());
    EXPECT_EQ(in.getName(), path);
    // 4 + 4 + 5 bytes: the string's own zero is stored too, and readCString() below relies on it.
    EXPECT_EQ(in.getSize(), 13u);
    EXPECT_EQ(in.readInt(), 42);
    EXPECT_EQ(in.readFloat(), 0.25f);
    EXPECT_EQ(in.readCString(), "text");
    EXPECT_FALSE(in.hasOverrun());
}

TEST_F(FileBufferOnDisk, AppendModeAddsToTheEnd) {
    const std::string path = scratch.write("log.txt", "old\n").string();
    FileBuffer out(path, FileBuffer::Append);
    out.appendString("new\n");
    EXPECT_TRUE(out.save());
    EXPECT_EQ(ScratchDirectory::read(path), "old\nnew\n");
}

struct UnsavedCase {
    int openMode;
    std::string left;
};

// FileBufferOnDisk already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FileBufferUnsaved : public FileBufferOnDisk, public testing::WithParamInterface<UnsavedCase> {};

// Modes 2 and 3 both truncate; 1 appends; 0, negative and 4+ only read.
TEST_P(FileBufferUnsaved, DestroyedWithoutSaveLeavesTheFileAsOpened) {
    const std::string path = scratch.write("file.txt", "content").string();
    {
        // The inner scope destroys the buffer before the file is checked. Any truncation therefore
        // comes from opening, and "unsaved" must not be written by the destructor.
        FileBuffer buffer(path, GetParam().openMode);
        EXPECT_TRUE(buffer.isLoaded());
        buffer.appendString("unsaved");
    }
    EXPECT_EQ(ScratchDirectory::read(path), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Modes, FileBufferUnsaved,
                         testing::Values(UnsavedCase{2, ""}, UnsavedCase{3, ""}, UnsavedCase{1, "content"},
                                         UnsavedCase{0, "content"}, UnsavedCase{-1, "content"},
                                         UnsavedCase{4, "content"}));

TEST_F(FileBufferOnDisk, ModesOutsideTheWriteRangeReadTheFile) {
    const std::string path = scratch.write("file.txt", "abc").string();
    for (int mode : {-1, 0, 4, 7}) {
        FileBuffer buffer(path, mode);
        EXPECT_TRUE(buffer.isLoaded()) << mode;
        EXPECT_EQ(buffer.getText(), "abc") << mode;
    }
}

TEST_F(FileBufferOnDisk, EmptyFileLoadsWithOneEmptyLine) {
    const std::string path = scratch.write("empty.txt", "").string();
    FileBuffer buffer(path, FileBuffer::Read);
    EXPECT_TRUE(buffer.isLoaded());
    EXPECT_EQ(buffer.getSize(), 0u);
    EXPECT_EQ(buffer.getText(), "");
    EXPECT_EQ(buffer.getLines(), std::vector<std::string>{""});
}

TEST_F(FileBufferOnDisk, MissingFileIsNotLoaded) {
    FileBuffer buffer(file("missing.txt"), FileBuffer::Read);
    EXPECT_FALSE(buffer.isLoaded());
    EXPECT_EQ(buffer.getSize(), 0u);
}

TEST_F(FileBufferOnDisk, SaveFailsWhenTheStreamDidNotOpen) {
    // The parent directories do not exist and opening must not create them, so the stream fails;
    // appending afterwards still works in memory, but save() has nowhere to write.
    const std::string path = file("no/such/dir/out.bin");
    FileBuffer out(path, FileBuffer::Write);
    EXPECT_FALSE(out.isLoaded());
    out.appendInt(1);
    EXPECT_FALSE(out.save());
    EXPECT_FALSE(fileExists(path));
}

TEST(FileBuffer, FileExistsFollowsTheFileSystem) {
    ScratchDirectory scratch;
    EXPECT_TRUE(fileExists(scratch.write("a.txt", "a").string()));
    // A directory counts as existing here, although a FileBuffer refuses to load one.
    EXPECT_TRUE(fileExists(scratch.path().string()));
    EXPECT_FALSE(fileExists((scratch / "b.txt").string()));
}

// A directory opens as a stream on Linux and seeking to its end reports a
// bogus size; it must not load (nor allocate that size).
TEST_F(FileBufferOnDisk, DirectoryIsNotLoaded) {
    std::filesystem::create_directories(scratch / "dir");
    FileBuffer buffer(file("dir"), FileBuffer::Read);
    EXPECT_FALSE(buffer.isLoaded());
    EXPECT_EQ(buffer.getSize(), 0u);
}

// The bytes only reach the disk when the stream is flushed at close, so a
// full device shows up there and must not be reported as saved.
TEST(FileBuffer, SaveReportsAFailedWrite) {
    FileBuffer out("/dev/full", FileBuffer::Write);
    // Opening this device succeeds, which ties the failure below to save() and not to a stream
    // that never opened.
    ASSERT_TRUE(out.isLoaded());
    out.appendString("data that does not fit");
    EXPECT_FALSE(out.save());
}

TEST_F(FileBufferOnDisk, SaveOfAReadBufferWritesNothing) {
    const std::string path = scratch.write("file.txt", "abc").string();
    FileBuffer buffer(path, FileBuffer::Read);
    // A buffer opened for reading still accepts appends, but they change only the copy in memory.
    buffer.appendString("def");
    EXPECT_FALSE(buffer.save());
    EXPECT_EQ(ScratchDirectory::read(path), "abc");
}
