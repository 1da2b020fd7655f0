/*
 * Tests reading a Java's version, first from given text and then by running an executable. The
 * probe has three outcomes that must stay apart: no answer at all when the program could not start
 * or did not end, an empty probe when it ran without printing a quoted version, and a filled probe
 * whose major may still be unknown. Most executables are shell scripts from the fixtures, so what
 * each stream prints is known exactly.
 */
#include "java/probe.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <fstream>

#include "fake_java.hpp"

namespace java {
namespace {

using testing::TempDir;
using testing::write_script;

// Version and major are expected separately, because a quoted text can be a version from which no
// major can be read.
struct ParseCase {
    std::string_view output;
    std::optional<std::string> version;
    std::optional<std::uint32_t> major;
};

TEST(ParseJavaVersionOutput, ReadsTheFirstQuotedVersion) {
    // The old "1.8.0_392" form yields 8, the second number, but "1.8-ea" yields no major while
    // "21-ea" yields 21. 4294967295 is the largest value that fits 32 bits; one more keeps the
    // version and drops the major. Both quotes must stand on one line, so a lone quote is passed
    // over and the next line still counts. The no-break space literal is split so that the hex
    // escape does not swallow the digits after it.
    const ParseCase cases[] = {
        {"java version \"1.8.0_392\"\nJava(TM) SE Runtime Environment\n", "1.8.0_392", 8},
        {"openjdk version \"17.0.9\" 2023-10-17\n", "17.0.9", 17},
        {"openjdk version \"21-ea\" 2023-09-19\n", "21-ea", 21},
        {"openjdk version \"11.0.2+9\"\n", "11.0.2+9", 11},
        {"openjdk version \"25\" 2025-09-16\r\nOpenJDK Runtime\r\n", "25", 25},
        {"version \" 17.0.1 \"\n", " 17.0.1 ", 17},
        {"version \"\xC2\xA0"
         "17.0.1\"\n",
         "\xC2\xA0"
         "17.0.1",
         17},  // no-break space
        {"java version \"1.8-ea\"\n", "1.8-ea", std::nullopt},
        {"version \"4294967295\"", "4294967295", 4294967295u},
        {"version \"4294967296\"", "4294967296", std::nullopt},
        {"version \"x17\"", "x17", std::nullopt},
        {"version \"\"", "", std::nullopt},
        {"a lone \" here\nopenjdk version \"17.0.2\"\n", "17.0.2", 17},
        {"first \"one\" and \"two\"\n", "one", std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"nothing quoted\nat all\n", std::nullopt, std::nullopt},
        {"quote \"split\nacross lines\"\n", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const JavaProbe probe = parse_java_version_output(c.output);
        EXPECT_EQ(probe.version, c.version) << c.output;
        EXPECT_EQ(probe.major, c.major) << c.output;
    }
}

TEST(ProbeJavaVersion, ReadsTheMachinesJava) {
    // Runs the real program, so this test needs a Java 17 installed at that path.
    const auto probe = probe_java_version("/usr/bin/java");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->major, 17u);
    // Stops the test here if there is no version, since the next line dereferences it.
    ASSERT_TRUE(probe->version);
    EXPECT_TRUE(probe->version->starts_with("17")) << *probe->version;
}

TEST(ProbeJavaVersion, PrefersStandardErrorAndFallsBackToStandardOutput) {
    TempDir temp;
    const auto java = temp.path() / "java";

    // With nothing on standard error, the answer has to come from standard output.
    write_script(java, "", "openjdk version \"21.0.1\"\n");
    EXPECT_EQ(probe_java_version(java), (JavaProbe{"21.0.1", 21}));

    // Text on standard error without a quoted version does not block the fallback.
    write_script(java, "noise without quotes\n", "openjdk version \"21.0.1\"\n");
    EXPECT_EQ(probe_java_version(java), (JavaProbe{"21.0.1", 21}));

    // When both streams hold a version, standard error wins.
    write_script(java, "openjdk version \"17.0.9\"\n", "openjdk version \"21.0.1\"\n");
    EXPECT_EQ(probe_java_version(java), (JavaProbe{"17.0.9", 17}));

    // A quoted version without a major still counts as an answer from standard error.
    write_script(java, "java version \"1.8-ea\"\n", "openjdk version \"21.0.1\"\n");
    EXPECT_EQ(probe_java_version(java), (JavaProbe{"1.8-ea", std::nullopt}));
}

TEST(ProbeJavaVersion, AnExecutableThatPrintsNothingQuotedAnswersAnEmptyProbe) {
    TempDir temp;
    const auto java = temp.path() / "java";
    write_script(java, "Error: no version here\n", "nor here\n");
    // The program ran, so the answer is a probe with both fields empty and not std::nullopt.
    EXPECT_EQ(probe_java_version(java), JavaProbe{});
}

TEST(ProbeJavaVersion, InvalidUtf8BecomesReplacementCharacters) {
    TempDir temp;
    const auto java = temp.path() / "java";
    write_script(java, "openjdk version \"17.0.9\xFF-custom\"\n");
    // The single byte 0xFF is not valid UTF-8 and turns into the three bytes of U+FFFD; the major
    // in front of it is still read.
    EXPECT_EQ(probe_java_version(java), (JavaProbe{"17.0.9\xEF\xBF\xBD-custom", 17}));
}

TEST(ProbeJavaVersion, AnExecutableThatCannotStartAnswersNothing) {
    TempDir temp;
    EXPECT_EQ(probe_java_version(temp.path() / "missing"), std::nullopt);

    const auto not_executable = temp.path() / "java";
    // The text would parse as Java 17, so a result here would mean that the file was read instead
    // of run.
    testing::write_text(not_executable, "openjdk version \"17\"\n");
    EXPECT_EQ(probe_java_version(not_executable), std::nullopt);

    const auto bad_interpreter = temp.path() / "broken";
    testing::write_text(bad_interpreter, "#!/nonexistent/interpreter\n");
    // The execute bit is set so that the start fails because of the missing interpreter and not
    // because of the mode.
    std::filesystem::permissions(bad_interpreter, std::filesystem::perms::owner_all);
    EXPECT_EQ(probe_java_version(bad_interpreter), std::nullopt);

    EXPECT_EQ(probe_java_version(temp.path()), std::nullopt);  // a folder
}

TEST(ProbeJavaVersion, AJavaThatDoesNotEndIsKilledAndAnswersNothing) {
    TempDir temp;
    const auto java = temp.path() / "java";
    const auto pid_file = temp.path() / "pid";
    // It prints a version and keeps both streams open: the give-up wins over what was read.
    testing::write_text(java, "#!/bin/sh\necho $$ > '" + pid_file.string() +
                                  "'\necho 'openjdk version \"17.0.9\"' >&2\nexec sleep 600\n");
    std::filesystem::permissions(java, std::filesystem::perms::owner_all);

    // The limit of 300 ms is far below the 600 seconds of sleep, so only giving up can end this
    // call.
    EXPECT_EQ(probe_java_version(java, std::chrono::milliseconds(300)), std::nullopt);
    std::ifstream in(pid_file);
    pid_t pid = 0;
    // Fails if the script was stopped before it had written its id, in which case the checks below
    // would prove nothing.
    ASSERT_TRUE(in >> pid);
    // Killed and reaped: the process id names no process any more.
    EXPECT_NE(::kill(pid, 0), 0);
    // Signal 0 sends nothing and only looks the process up. A killed but unreaped child would
    // still be found, so ESRCH shows that it was waited for.
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace java
