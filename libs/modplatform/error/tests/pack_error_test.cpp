/*
 * Pins the exact display text of the error kinds, and that cancellation is recognised by kind and
 * not by wording.
 */
#include "modplatform/error/pack_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace modplatform {
namespace {

TEST(PackwizError, DisplaysEachKindByItsFixedText) {
    struct Case {
        PackwizError error;
        std::string shown;
    };
    // Expected texts are written out in full, so a changed word or separator in message() fails
    // here. The Io case relies on ENOENT being 2 with the usual POSIX wording, and the dash is
    // given as its UTF-8 bytes.
    const Case cases[] = {
        {PackwizError::network("x"), "network error: x"},
        {PackwizError::parse("pack.toml", "TOML parse error at line 1, column 3"),
         "failed to parse pack.toml: TOML parse error at line 1, column 3"},
        {PackwizError::io("/no/such", std::error_code(ENOENT, std::generic_category())),
         "i/o error on /no/such: No such file or directory (os error 2)"},
        {PackwizError::hash_mismatch("mods/a.jar", "ABC", "abd"),
         "hash mismatch for mods/a.jar: expected ABC, got abd"},
        {PackwizError::unsupported_mode("metadata:curseforge"),
         "unsupported download mode 'metadata:curseforge' \xE2\x80\x94 only Modrinth and direct "
         "URLs are supported"},
        {PackwizError::cancelled(), "the operation was cancelled"},
        {PackwizError::other("x"), "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.shown);
    EXPECT_EQ(PackwizError::cancelled().message().size(), 27u);
}

TEST(PackwizError, OnlyCancelledIsCancelled) {
    EXPECT_TRUE(PackwizError::cancelled().is_cancelled());
    // The same words under Other must not count as a cancellation: is_cancelled() looks at the
    // kind alone.
    EXPECT_FALSE(PackwizError::other("the operation was cancelled").is_cancelled());
    EXPECT_FALSE(PackwizError::network("x").is_cancelled());
}

}  // namespace
}  // namespace modplatform
