#pragma once
// Where two texts of any size differ, said in a line: a test framework's own report of two
// unequal strings prints both whole and compares them line by line, which for texts of
// megabytes takes gigabytes.

#include <string>
#include <string_view>

namespace test_kit {

// Empty when the texts are equal; else their sizes, the first offset where they differ and a
// few bytes of each from there, escaped: EXPECT_EQ(difference(actual, expected), "").
std::string difference(std::string_view actual, std::string_view expected);

}  // namespace test_kit
