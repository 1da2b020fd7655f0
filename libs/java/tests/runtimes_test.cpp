/*
 * Tests finding bin/java below a folder, listing the managed runtimes, and writing them as JSON.
 * The search is checked on its own first, since the list depends on it for each first-level
 * folder; the list then adds version, major and label. Real folders, links and scripts are used,
 * because what counts as a runtime is decided by the file system.
 */
#include "java/runtimes.hpp"

#include <gtest/gtest.h>

#include "fake_java.hpp"
#include "json/codec.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_fake_java;

TEST(FindJavaExecutable, SearchesUpToTheGivenDepth) {
    TempDir temp;
    const fs::path& root = temp.path();

    write_fake_java(root / "top", "17");
    // Depth 0 looks at bin/java of the given folder only; each further level allows one folder in
    // between.
    EXPECT_EQ(find_java_executable(root / "top", 0), root / "top" / "bin" / "java");

    // The shape of an unpacked archive: the runtime sits one folder down.
    write_fake_java(root / "unpacked" / "jdk-17.0.9+9", "17");
    EXPECT_EQ(find_java_executable(root / "unpacked", 0), std::nullopt);
    EXPECT_EQ(find_java_executable(root / "unpacked", 4),
              root / "unpacked" / "jdk-17.0.9+9" / "bin" / "java");

    // Four folders in between is the last case that depth 4 reaches; the five below are one too
    // many.
    write_fake_java(root / "four" / "a" / "b" / "c" / "d", "17");
    EXPECT_EQ(find_java_executable(root / "four", 4),
              root / "four" / "a" / "b" / "c" / "d" / "bin" / "java");

    write_fake_java(root / "five" / "a" / "b" / "c" / "d" / "e", "17");
    EXPECT_EQ(find_java_executable(root / "five", 4), std::nullopt);

    // A folder that does not exist is simply a search without a result, not an error.
    EXPECT_EQ(find_java_executable(root / "missing", 4), std::nullopt);
}

TEST(FindJavaExecutable, WantsAFileLinksFollowed) {
    TempDir temp;
    const fs::path& root = temp.path();

    // Here bin/java exists but is a folder, so the name alone must not be enough.
    fs::create_directories(root / "folder" / "bin" / "java");
    EXPECT_EQ(find_java_executable(root / "folder", 0), std::nullopt);

    fs::create_directories(root / "dangling" / "bin");
    // The link's target is missing, so following it leads to no file.
    fs::create_symlink(root / "nowhere", root / "dangling" / "bin" / "java");
    EXPECT_EQ(find_java_executable(root / "dangling", 0), std::nullopt);

    const fs::path real = write_fake_java(root / "real", "17");
    fs::create_directories(root / "linked" / "bin");
    fs::create_symlink(real, root / "linked" / "bin" / "java");
    // The answer is the path of the link as found, not the file it points to.
    EXPECT_EQ(find_java_executable(root / "linked", 0), root / "linked" / "bin" / "java");

    // A linked folder is searched like any other.
    fs::create_directories(root / "via");
    fs::create_directory_symlink(root / "real", root / "via" / "runtime");
    // Depth 1 is spent on the linked folder, and the result again keeps the link's name in the
    // path.
    EXPECT_EQ(find_java_executable(root / "via", 1), root / "via" / "runtime" / "bin" / "java");
}

TEST(ListManagedRuntimes, SortsByMajorHighestFirstUnknownLast) {
    TempDir temp;
    const fs::path jvm = temp.path() / "jvm";
    const fs::path java8 = write_fake_java(jvm / "temurin-8", "1.8.0_392");
    const fs::path unknown = jvm / "custom" / "bin" / "java";
    // This script runs but prints no quoted version, so its major stays unknown.
    testing::write_script(unknown, "Error: could not create the Java Virtual Machine.\n");
    // Created last but expected first, so the order cannot come from creation. It also lies one
    // folder deeper than the others, and the list has to show its full path.
    const fs::path java21 = write_fake_java(jvm / "temurin-21" / "jdk-21.0.1+12", "21.0.1");

    // "1.8.0_392" is sorted and labelled by its major 8. The runtime without a major comes last,
    // with a label that has no number.
    EXPECT_EQ(list_managed_runtimes(jvm),
              (std::vector<JavaRuntime>{
                  {java21.string(), 21, "21.0.1", JavaRuntimeKind::Bundled, "Bundled Java 21"},
                  {java8.string(), 8, "1.8.0_392", JavaRuntimeKind::Bundled, "Bundled Java 8"},
                  {unknown.string(), std::nullopt, std::nullopt, JavaRuntimeKind::Bundled,
                   "Bundled Java"},
              }));
}

TEST(ListManagedRuntimes, SkipsWhatIsNoRuntimeAndKeepsOnesThatCannotRun) {
    TempDir temp;
    const fs::path jvm = temp.path() / "jvm";
    EXPECT_TRUE(list_managed_runtimes(jvm).empty());  // no folder yet

    testing::write_text(jvm / "notes.txt", "a plain file");
    // A folder without any bin/java does not appear in the list.
    fs::create_directories(jvm / "empty" / "lib");
    // Five folders lie between "too-deep" and bin/java, beyond the reach of the search, so this
    // one is left out as well.
    write_fake_java(jvm / "too-deep" / "a" / "b" / "c" / "d" / "e", "17");
    // Found, but not executable: listed without a probe.
    testing::write_text(jvm / "broken" / "bin" / "java", "not a program");

    // A single entry is left. A broken runtime stays visible with its path, and with neither
    // version nor major.
    EXPECT_EQ(list_managed_runtimes(jvm),
              (std::vector<JavaRuntime>{{(jvm / "broken" / "bin" / "java").string(), std::nullopt,
                                         std::nullopt, JavaRuntimeKind::Bundled, "Bundled Java"}}));
}

TEST(JavaRuntime, WritesEveryKeyInOrderWithNullsForTheUnknown) {
    // One runtime of each kind, with a full probe, with none, and with a version but no major. The
    // invalid byte in the last path is there for the conversion to UTF-8.
    const std::vector<JavaRuntime> runtimes{
        describe_runtime("/jvm/a/bin/java", JavaProbe{"17.0.9", 17}, JavaRuntimeKind::Bundled),
        describe_runtime("/usr/bin/java", std::nullopt, JavaRuntimeKind::System),
        describe_runtime("/opt/j\xFF/bin/java", JavaProbe{"1.8-ea", std::nullopt},
                         JavaRuntimeKind::Custom),
    };
    // Unknown values are written as null and their keys are kept, so a reader finds the same five
    // keys in every entry. The byte 0xFF in the path comes out as U+FFFD, since JSON text must be
    // valid UTF-8.
    EXPECT_EQ(
        json::to_text(runtimes, json::Layout::Compact),
        R"([{"path":"/jvm/a/bin/java","major":17,"version":"17.0.9","kind":"bundled","label":"Bundled Java 17"},)"
        R"({"path":"/usr/bin/java","major":null,"version":null,"kind":"system","label":"System Java"},)"
        R"({"path":"/opt/j)"
        "\xEF\xBF\xBD"
        R"(/bin/java","major":null,"version":"1.8-ea","kind":"custom","label":"Custom Java"}])");
}

}  // namespace
}  // namespace java
