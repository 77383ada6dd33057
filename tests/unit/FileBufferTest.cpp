#include "resources/FileBuffer.h"

#include <gtest/gtest.h>

TEST(FileBuffer, ReadsPastTheEndYieldZeroAndRaiseTheOverrunFlag) {
    FileBuffer buffer("memory");
    buffer.appendInt(7);
    buffer.appendByte(1);
    EXPECT_EQ(buffer.readInt(), 7);
    EXPECT_FALSE(buffer.hasOverrun());
    EXPECT_EQ(buffer.readInt(), 0);
    EXPECT_TRUE(buffer.hasOverrun());
}
