#include "platform/unicode_case.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace platform {
namespace {

TEST(UnicodeCase, FullMappingsOfTheRootLocale) {
    const std::pair<const char*, const char*> lower[] = {
        {"Mod-PACK.JAR", "mod-pack.jar"},
        {"\xC4\xB0", "i\xCC\x87"},  // capital I with dot above: i and a dot
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82"},  // final sigma
        {"\xE1\x8E\xA0", "\xEA\xAD\xB0"},  // Cherokee, beyond Latin, Greek, Cyrillic
        {"\xC7\x84", "\xC7\x86"},          // a digraph
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},  // invalid UTF-8 becomes U+FFFD
    };
    for (auto [in, out] : lower) EXPECT_EQ(unicode_full_lower(in), out) << in;
    EXPECT_EQ(unicode_full_upper("stra\xC3\x9F"
                                 "e"),
              "STRASSE");
}

}  // namespace
}  // namespace platform
