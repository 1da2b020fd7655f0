/*
 * Pins the exact text that ForgeError::debug() gives. One test runs a table of errors through it;
 * the other builds processor streams around the 64 KiB bound and checks which part is shown, while
 * the error itself still holds the full bytes.
 */
#include "mossbell/forge/forge_error.hpp"

#include <gtest/gtest.h>

namespace mossbell {
namespace {

// Dereferences the parse result untested, so the text has to be a valid coordinate.
Gav gav(const char* text) { return *parse_Gav(text); }

TEST(ForgeError, DebugRendering) {
    // The digest case sets 3 of the 20 SHA-1 bytes and expects the other 17 as zeros. A status of
    // 137 with signal 9 shows the signal and not the code. A stream holding the byte 0xff is not
    // UTF-8 and is shown as a list of numbers.
    const std::pair<ForgeError, const char*> cases[] = {
        {{ForgeError::LatestVersionNotFound{"1.20.1", true}},
         R"(LatestVersionNotFound { game_version: "1.20.1", stable: true })"},
        {{ForgeError::InstallerNotFound{"abc"}}, R"(InstallerNotFound { version: "abc" })"},
        {{ForgeError::InstallerProfileIncoherent{}}, "InstallerProfileIncoherent"},
        {{ForgeError::InstallerFileNotFound{"data/\"x\""}},
         R"(InstallerFileNotFound { entry: "data/\"x\"" })"},
        {{ForgeError::InstallerProcessDependencyNotFound{gav("a:b:1"), gav("c:d:2")}},
         R"(InstallerProcessDependencyNotFound { name: Gav("a:b:1"), dependency: Gav("c:d:2") })"},
        {{ForgeError::InstallerProcessorCorrupted{gav("a:b:1"), "/l/x.jar", {1, 2, 255}}},
         R"(InstallerProcessorCorrupted { name: Gav("a:b:1"), file: "/l/x.jar", expected_sha1: [1, 2, 255, )"
         "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] }"},
        {{ForgeError::InstallerProcessorFailed{gav("a:b:1"), {{3, {}}, "out\n", "err"}}},
         R"(InstallerProcessorFailed { name: Gav("a:b:1"), output: Output { status: ExitStatus(3), stdout: "out\n", stderr: "err" } })"},
        {{ForgeError::InstallerProcessorFailed{gav("a:b:1"), {{137, 9}, "", "a\xff\n"}}},
         R"(InstallerProcessorFailed { name: Gav("a:b:1"), output: Output { status: ExitStatus(signal 9), stdout: "", stderr: [97, 255, 10] } })"},
        {forge_base_error(internal_error("boom", "request neoforge repo")),
         R"(Mojang(Base(Internal { error: "boom", origin: "request neoforge repo" })))"},
    };
    for (const auto& [error, want] : cases) EXPECT_EQ(error.debug(), want);
}

// Only the rendering is bounded: the last 64 KiB of each stream, starting on a character.
TEST(ForgeError, LongProcessorStreamsShowTheirEnd) {
    std::string accents;
    for (int i = 0; i < 40000; ++i) accents += "\xc3\xa9";  // 80000 bytes of U+00E9
    // One more byte makes the length odd, 80001, so the last 65536 bytes begin at offset 14465, in
    // the middle of a two-byte character.
    accents += "z";
    const ForgeError error{ForgeError::InstallerProcessorFailed{
        gav("a:b:1"), {{1, {}}, accents, std::string(70000, '\xff')}}};
    const auto& kept = std::get<ForgeError::InstallerProcessorFailed>(error.value).output;
    EXPECT_EQ(kept.stdout_bytes.size(), 80001u);

    std::string shown_text;
    // That half character is left out, and the remaining 65535 bytes are 32767 characters of two
    // bytes and the z.
    for (int i = 0; i < 32767; ++i) shown_text += "\xc3\xa9";
    std::string shown_bytes = "[...";
    // 0xff never continues a character, so the cut stays where it falls and all 65536 bytes are
    // listed.
    for (int i = 0; i < 65536; ++i) shown_bytes += ", 255";
    EXPECT_EQ(
        error.debug(),
        R"(InstallerProcessorFailed { name: Gav("a:b:1"), output: Output { status: ExitStatus(1), stdout: "...)" +
            shown_text + R"(z", stderr: )" + shown_bytes + "] } }");

    // Exactly 64 KiB is shown whole.
    const ForgeError whole{
        ForgeError::InstallerProcessorFailed{gav("a:b:1"), {{1, {}}, std::string(65536, 'x'), ""}}};
    EXPECT_NE(whole.debug().find("stdout: \"x"), std::string::npos);
    EXPECT_EQ(whole.debug().find("..."), std::string::npos);
}

}  // namespace
}  // namespace mossbell
