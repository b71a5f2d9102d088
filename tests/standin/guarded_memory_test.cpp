#include <gtest/gtest.h>

#include <cstdint>

#include "platform/guarded_memory.h"

namespace {

// Three words, far less than a page, so that the array's end touches the
// guard page only if the array is placed there.
constexpr int kWords = 3;

TEST(GuardedMemoryDeathTest, OneWordPastTheEndFaultsOnReadAndWrite) {
  volatile int32_t* words = static_cast<int32_t*>(allocateGuarded(kWords * sizeof(int32_t)));
  ASSERT_NE(words, nullptr);
  for (int index = 0; index < kWords; ++index) {
    EXPECT_EQ(words[index], 0) << index;
    words[index] = index + 1;
  }
  EXPECT_EQ(words[kWords - 1], kWords);
  EXPECT_DEATH(static_cast<void>(words[kWords]), "");
  EXPECT_DEATH(words[kWords] = 1, "");
  releaseGuarded(const_cast<int32_t*>(words));
}

TEST(GuardedMemory, SizesThatCannotBeMappedGiveNull) {
  // Past the size check: the pages' count would wrap around.
  EXPECT_EQ(allocateGuarded(SIZE_MAX), nullptr);
  // Within it, but more than any address space holds.
  EXPECT_EQ(allocateGuarded(SIZE_MAX / 2), nullptr);
}

}  // namespace
