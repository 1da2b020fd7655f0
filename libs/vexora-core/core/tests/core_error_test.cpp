/*
 * Pins the exact text CoreError produces for each factory listed here, the comparison of kinds,
 * and the treatment of paths that are not valid UTF-8. Errors are built through the static
 * factories and read back through message() and is(), so a change of wording or punctuation shows
 * up as a failure here.
 */
#include "vexora-core/core/core_error.hpp"

#include <gtest/gtest.h>

#include "json/error.hpp"

namespace vexora {
namespace {

TEST(CoreError, DisplayTexts) {
    // Each row pairs an error with its whole message. An empty id still gets its quotes, a read
    // error made with a position ends in its line and column while a bare one does not, and
    // other() adds no prefix to its text, unlike auth() or modpack().
    const std::pair<CoreError, const char*> cases[] = {
        {CoreError::io("/data/x", std::string("No such file or directory (os error 2)")),
         "i/o error on /data/x: No such file or directory (os error 2)"},
        {CoreError::serialization("settings", json::JsonReadError::at("expected value", {3, 7})),
         "failed to (de)serialize settings: expected value at line 3 column 7"},
        {CoreError::serialization("global files config",
                                  json::JsonReadError::bare("missing field `x`")),
         "failed to (de)serialize global files config: missing field `x`"},
        {CoreError::instance_not_found("my-pack"), "instance 'my-pack' was not found"},
        {CoreError::instance_not_found(""), "instance '' was not found"},
        {CoreError::instance_exists("a"), "an instance with id 'a' already exists"},
        {CoreError::no_account(), "no account is configured; add an account before launching"},
        {CoreError::no_data_dir(), "could not resolve a data directory for the launcher"},
        {CoreError::already_running("a"), "instance 'a' is already running"},
        {CoreError::process("exit 3"), "the launcher process failed: exit 3"},
        {CoreError::auth("Sign in again"), "authentication failed: Sign in again"},
        {CoreError::other("Your saved session can no longer be used. Sign in again."),
         "Your saved session can no longer be used. Sign in again."},
        {CoreError::session_expired(), "session expired"},
        {CoreError::modpack("Featured packs can't be deleted"),
         "modpack error: Featured packs can't be deleted"},
        {CoreError::remote("HTTP 503"), "remote request failed: HTTP 503"},
        {CoreError::cancelled(), "the operation was cancelled"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(error.message(), text);
}

// The same text "x" is used for two kinds, so the answer can only come from the kind.
TEST(CoreError, KindsAreTestedByComparison) {
    EXPECT_TRUE(CoreError::other("x").is(CoreError::Kind::Other));
    EXPECT_FALSE(CoreError::auth("x").is(CoreError::Kind::Other));
    EXPECT_TRUE(CoreError::cancelled().is(CoreError::Kind::Cancelled));
}

TEST(CoreError, IoNamesTheSystemErrorAndShowsBadBytesAsReplacement) {
    // The literal is split after \xFF because a hex escape takes every hex digit that follows, and
    // "b" is one; the expected text below is split for the same reason.
    auto e = CoreError::io(
        "/tmp/a\xFF"
        "b",
        std::make_error_code(std::errc::permission_denied));
    // The lone FF byte becomes U+FFFD, written as EF BF BD. The 13 is the Linux errno for
    // permission denied.
    EXPECT_EQ(e.message(),
              "i/o error on /tmp/a\xEF\xBF\xBD"
              "b: Permission denied (os error 13)");
    // Well-formed multi-byte text passes through unchanged.
    EXPECT_EQ(display_path("/tmp/é"), "/tmp/é");
}

}  // namespace
}  // namespace vexora
