#include "platform/resident_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Memory written to is resident, and the peak counts it.
TEST(ResidentMemory, ThePeakCountsMemoryTouched) {
    const std::uint64_t before = platform::peak_resident_bytes();
    EXPECT_GT(before, 0u);
    constexpr std::size_t kSize = 256u << 20;
    const auto block = std::make_unique<char[]>(kSize);
    std::memset(block.get(), 1, kSize);
    EXPECT_GE(platform::peak_resident_bytes(), kSize / 2);
    EXPECT_EQ(block[kSize - 1], 1);
}

}  // namespace
