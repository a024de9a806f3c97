/*
 * Checks CByteBuffer's factory functions and its CByteBufferRef handle. Lengths below one give no
 * buffer, and CreateCopy copies the bytes and adds a terminator. Create with null data either
 * leaves the data null or allocates zeroes, depending on the flag, and Create with a block adopts
 * that block. The last handle released frees the buffer from any thread, and CRefCounter's return
 * values are checked on their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "ByteBuffer.h"

namespace {

TEST(ByteBufferTest, NoBufferForLengthsBelowOne) {
    char data[4] = "abc";
    for (int32_t length : {0, -1, -65536}) {
        EXPECT_FALSE(CByteBuffer::Create(length, data, true)) << length;
        EXPECT_FALSE(CByteBuffer::Create(length, nullptr, false)) << length;
        EXPECT_FALSE(CByteBuffer::CreateCopy(length, data)) << length;
    }
}

TEST(ByteBufferTest, CopyAddsAZeroByteAfterTheData) {
    const char text[] = "abcdefgh";
    CByteBufferRef buffer = CByteBuffer::CreateCopy(5, text);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetLength(), 5u);
    ASSERT_NE(buffer->GetData(), nullptr);
    EXPECT_NE(static_cast<const void*>(buffer->GetData()), static_cast<const void*>(text));
    // Five bytes are copied from the longer text and followed by a zero, so the copy reads as
    // "abcde" although the source goes on.
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer->GetData()), "abcde");

    CByteBufferRef empty = CByteBuffer::Create(5, nullptr, true);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetLength(), 5u);
    // With null data and the flag set, the buffer keeps its length but has no bytes.
    EXPECT_EQ(empty->GetData(), nullptr);
}

TEST(ByteBufferTest, AdoptTakesTheBlockOrMakesZeroes) {
    CByteBufferRef zeroes = CByteBuffer::Create(65536, nullptr, false);
    ASSERT_TRUE(zeroes);
    ASSERT_EQ(zeroes->GetLength(), 65536u);
    // Every one of the 65536 bytes is checked to be zero.
    for (uint32_t i = 0; i < zeroes->GetLength(); ++i) ASSERT_EQ(zeroes->GetData()[i], 0) << i;

    auto* block = static_cast<unsigned char*>(std::malloc(16));
    std::memset(block, 7, 16);
    CByteBufferRef adopted = CByteBuffer::Create(16, block, false);
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->GetData(), block) << "adopted, not copied; the buffer frees it";
}

TEST(ByteBufferTest, TheLastReferenceFreesOnWhicheverThread) {
    CByteBufferRef first = CByteBuffer::CreateCopy(3, "xyz");
    CByteBufferRef second = first;
    CByteBufferRef third;
    third = second;
    first = CByteBufferRef();
    second = CByteBufferRef();
    ASSERT_TRUE(third);
    // Comparing four bytes also checks the zero that follows "xyz".
    EXPECT_EQ(std::memcmp(third->GetData(), "xyz", 4), 0) << "still alive while referenced";

    // The last handle is moved into the thread and released there, so the moved-from handle on
    // this thread is empty afterwards.
    std::thread([moved = std::move(third)]() mutable { moved = CByteBufferRef(); }).join();
    EXPECT_FALSE(third);
}

TEST(ByteBufferTest, RefCounterReportsTheCountItReaches) {
    // AddRef reports whether the new count is nonzero and Release whether it is zero. The counts 0
    // to 1 to 2 give true, true; 2 to 1 to 0 give false, true; a further Release reaches -1
    // (false) and AddRef brings it back to 0 (false).
    CRefCounter counter;
    EXPECT_TRUE(counter.AddRef());
    EXPECT_TRUE(counter.AddRef());
    EXPECT_FALSE(counter.Release());
    EXPECT_TRUE(counter.Release());
    EXPECT_FALSE(counter.Release()) << "-1 is not 0";
    EXPECT_FALSE(counter.AddRef()) << "back to 0";
}

}  // namespace
