/*
 * Checks how installed Javas are gathered from JAVA_HOME, PATH and a folder of JVMs, and how one
 * of them is picked for a wanted major version. Each test builds its own tree of fake Javas in a
 * temporary folder and hands the places or candidates in directly, so the machine's own Java has
 * no part in the result.
 */
#include "java/system_java.hpp"

#include <gtest/gtest.h>

#include "fake_java.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_fake_java;

TEST(SystemJavaCandidates, JavaHomeThenPathThenJvmFoldersByNameEachOnce) {
    TempDir temp;
    const fs::path& root = temp.path();
    const fs::path home = write_fake_java(root / "home", "21");
    const fs::path on_path = write_fake_java(root / "tools", "17");
    const fs::path jvm = root / "jvm";
    const fs::path jvm_a = write_fake_java(jvm / "a-jdk", "11");
    const fs::path jvm_b = write_fake_java(jvm / "b-jdk", "25");

    // Duplicates by their real file: a PATH link to JAVA_HOME's Java, a linked jvm folder.
    fs::create_directories(root / "links");
    fs::create_symlink(home, root / "links" / "java");
    fs::create_directory_symlink(jvm / "a-jdk", jvm / "0-default");
    // No candidates: a PATH folder without java, a relative entry, a java that cannot run.
    fs::create_directories(root / "bare");
    testing::write_text(root / "plain" / "java", "not executable");

    SystemJavaPlaces places;
    places.java_home = (root / "home").string();
    // The "::" leaves an empty entry, which must add nothing either.
    places.path = (root / "links").string() + ":" + (root / "bare").string() +
                  "::relative:" + (root / "plain").string() + ":" + on_path.parent_path().string();
    places.jvm_root = jvm;

    // The PATH link leads to home, already listed, so it drops out. The surviving path is the one
    // met first, as written: 0-default stays unresolved.
    EXPECT_EQ(system_java_candidates(places),
              (std::vector<fs::path>{home, on_path, jvm / "0-default" / "bin" / "java", jvm_b}));
    (void)jvm_a;  // the same file as 0-default's, which sorts first

    places.java_home = "";
    places.path.reset();
    places.jvm_root = root / "missing";
    EXPECT_TRUE(system_java_candidates(places).empty());
}

TEST(ChooseSystemJava, TakesTheEqualMajorElseTheLowestAboveElseNone) {
    TempDir temp;
    const fs::path& root = temp.path();
    const fs::path java25 = write_fake_java(root / "25", "25");
    const fs::path java21 = write_fake_java(root / "21", "21.0.1");
    const fs::path java17 = write_fake_java(root / "17", "17.0.9");
    const fs::path other17 = write_fake_java(root / "17b", "17.0.2");
    const fs::path java8 = write_fake_java(root / "8", "1.8.0_392");
    const fs::path unknown = root / "unknown" / "bin" / "java";
    testing::write_script(unknown, "Error: no version\n");
    // 25 stands before 21 so that taking the first higher major would fail, and java17 stands
    // before other17 to settle the tie between equal majors.
    const std::vector<fs::path> candidates{unknown, java25,  java8,           java21,
                                           java17,  other17, root / "missing"};

    const auto equal = choose_system_java(17, candidates);
    ASSERT_TRUE(equal);
    EXPECT_EQ(equal->path, java17);
    EXPECT_EQ(equal->probe, (JavaProbe{"17.0.9", 17}));

    // Nothing reports 18; of 21 and 25 the lower wins.
    const auto above = choose_system_java(18, candidates);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->path, java21);

    // The old scheme "1.8.0_392" counts as major 8.
    EXPECT_EQ(choose_system_java(8, candidates)->path, java8);
    EXPECT_EQ(choose_system_java(26, candidates), std::nullopt);
    EXPECT_EQ(choose_system_java(17, {}), std::nullopt);
}

}  // namespace
}  // namespace java
