/*
 * Tests how the system Java is found from JAVA_HOME and PATH, and the status report that joins it
 * with the managed runtimes, the required major and the user's settings. The places to search are
 * passed in as values, so the tests do not touch the process environment. Reports are compared as
 * JSON text, which pins key order and nulls too.
 */
#include "java/java_status.hpp"

#include <gtest/gtest.h>

#include "fake_java.hpp"
#include "json/codec.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_fake_java;

TEST(FindSystemJava, JavaHomeFirstThenTheFirstPathFolderHoldingAFile) {
    TempDir temp;
    const fs::path& root = temp.path();
    const fs::path home = write_fake_java(root / "home", "21");
    // A folder called "java" inside a PATH entry must not be taken for the executable.
    fs::create_directories(root / "dir-named-java" / "java");
    // Shows that being a file is enough for the search; whether it can run is not asked here.
    testing::write_text(root / "tools" / "java", "not even executable");
    const fs::path tools = root / "tools" / "java";
    fs::create_directories(root / "empty-home");
    // The entries before "tools" must all be passed over: one holding only a folder of that name,
    // an empty one from the double colon, and a relative one. "home/bin" comes last, so finding it
    // would mean that "tools" was missed.
    const std::string path = (root / "dir-named-java").string() +
                             "::relative:" + (root / "tools").string() + ":" +
                             (root / "home" / "bin").string();

    struct Case {
        std::optional<std::string> java_home;
        std::optional<std::string> path;
        std::optional<fs::path> found;
    };
    // In order: JAVA_HOME wins over PATH; a home without bin/java falls back to PATH; PATH alone
    // is enough; an empty home and no PATH find nothing; a PATH with only unusable entries finds
    // nothing.
    const Case cases[] = {
        {(root / "home").string(), path, home},
        {(root / "empty-home").string(), path, tools},
        {std::nullopt, (root / "home" / "bin").string(), root / "home" / "bin" / "java"},
        {"", std::nullopt, std::nullopt},
        {std::nullopt, (root / "dir-named-java").string() + ":relative", std::nullopt},
    };
    for (const Case& c : cases) {
        SystemJavaPlaces places;
        places.java_home = c.java_home;
        places.path = c.path;
        EXPECT_EQ(find_system_java(places), c.found) << c.java_home.value_or("-");
    }
}

TEST(JavaStatus, ReportsTheSystemJavaTheRuntimesTheRequirementAndTheSettings) {
    TempDir temp;
    const fs::path jvm = temp.path() / "jvm";
    write_fake_java(jvm / "temurin-17", "17.0.9");
    const fs::path system = write_fake_java(temp.path() / "home", "21.0.1");
    SystemJavaPlaces places;
    places.java_home = (temp.path() / "home").string();

    // Minecraft 1.20.1 needs Java 17, while the system Java is 21: the report shows both and does
    // not let one alter the other.
    const JavaInfo info = java_status(jvm, "1.20.1", {"system", "/opt/java"}, places);
    EXPECT_EQ(json::to_text(info, json::Layout::Compact),
              R"({"system":{"path":")" + system.string() +
                  R"(","major":21,"version":"21.0.1","kind":"system","label":"System Java 21"},)"
                  R"("runtimes":[{"path":")" +
                  (jvm / "temurin-17" / "bin" / "java").string() +
                  R"(","major":17,"version":"17.0.9","kind":"bundled","label":"Bundled Java 17"}],)"
                  R"("required_major":17,"policy":"system","custom_path":"/opt/java"})");

    // A system Java that cannot run is still shown; no runtimes folder lists none.
    testing::write_text(system, "cannot run");
    // Rewriting the file kept the script's execute bit, so it is taken away here to make the start
    // fail.
    fs::permissions(system, fs::perms::owner_read | fs::perms::owner_write);
    // An empty version id asks for major 21, and default settings show as policy "auto" with a
    // null custom path.
    const JavaInfo broken = java_status(temp.path() / "missing", "", {}, places);
    EXPECT_EQ(json::to_text(broken, json::Layout::Compact),
              R"({"system":{"path":")" + system.string() +
                  R"(","major":null,"version":null,"kind":"system","label":"System Java"},)"
                  R"("runtimes":[],"required_major":21,"policy":"auto","custom_path":null})");

    EXPECT_EQ(java_status(jvm, "1.16.5", {}, SystemJavaPlaces{}).system, std::nullopt);
}

}  // namespace
}  // namespace java
