// memory_advice_test.cpp -- the platform layer's advice on large memory
// blocks: a block advised onto large pages keeps its contents and stays
// the caller's, whatever its size and alignment.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform.h"

namespace {

TEST(MemoryAdvice, AnAdvisedBlockKeepsItsContents)
{
    // Sizes below, at and well above one large page, and a block that does
    // not start on a page.
    for (std::size_t bytes : {std::size_t{1}, std::size_t{4096}, std::size_t{2} << 20, std::size_t{9} << 20}) {
        std::vector<std::uint32_t> block(bytes / sizeof(std::uint32_t) + 3);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint32_t>(i * 2654435761u);
        platform::adviseLargePages(block.data() + 1, bytes);
        for (std::size_t i = 0; i < block.size(); ++i)
            ASSERT_EQ(block[i], static_cast<std::uint32_t>(i * 2654435761u)) << bytes << " at " << i;
        block.push_back(7);   // the block is still the vector's to grow and free
        EXPECT_EQ(block.back(), 7u);
    }
    platform::adviseLargePages(nullptr, 0);
}

} // namespace
