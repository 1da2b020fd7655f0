/*
 * Tests deleting a managed runtime by the path of something inside it. The whole first-level
 * folder under the managed folder goes, whatever depth the path names. Paths are judged by their
 * text, refusals leave the disk as it was, and symbolic links are removed without touching their
 * targets.
 */
#include "java/runtime_delete.hpp"

#include <gtest/gtest.h>

#include "fake_java.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_fake_java;
using testing::write_text;

// Members are initialised in the order they are declared, and each uses the one before it, so the
// order must stay. A fresh tree is built for every test.
class DeleteManagedRuntime : public ::testing::Test {
protected:
    TempDir temp;
    fs::path jvm = temp.path() / "shared" / "jvm";
    // The runtime sits one folder further down, which tells removing "temurin-17" apart from
    // removing just the java file's nearest runtime folder.
    fs::path java = write_fake_java(jvm / "temurin-17" / "jdk-17.0.9+9-jre", "17.0.9");
};

TEST_F(DeleteManagedRuntime, RemovesTheFirstLevelFolderHoldingThePath) {
    write_fake_java(jvm / "temurin-21", "21");
    // A doubled slash and a "." part are harmless spellings and must still lead to "temurin-17".
    const std::string written_loosely = jvm.string() + "//temurin-17/./jdk-17.0.9+9-jre/bin/java";
    ASSERT_TRUE(delete_managed_runtime(jvm, written_loosely));
    EXPECT_FALSE(fs::exists(jvm / "temurin-17"));
    EXPECT_TRUE(fs::exists(jvm / "temurin-21" / "bin" / "java"));
}

TEST_F(DeleteManagedRuntime, RefusesWhatIsNotInsideTheManagedFolder) {
    // Covers the managed folder itself, its parent, a sibling that merely starts with the same
    // letters, a relative path, one with "..", one in other case, and the empty text. The ".."
    // path would end up inside the folder and is refused all the same.
    const std::string refused[] = {
        jvm.string(),
        jvm.string() + "/",
        temp.path().string(),
        (temp.path() / "shared" / "jvm-other" / "x").string(),
        "shared/jvm/temurin-17/bin/java",
        jvm.string() + "/temurin-17/../temurin-17/bin/java",
        (temp.path() / "shared" / "JVM" / "temurin-17").string(),
        "",
    };
    for (const std::string& path : refused) {
        auto result = delete_managed_runtime(jvm, path);
        ASSERT_FALSE(result) << path;
        EXPECT_EQ(result.error(), "not a managed runtime") << path;
    }
    EXPECT_TRUE(fs::exists(java));
}

TEST_F(DeleteManagedRuntime, ReportsTheSystemsReasonAndRemovesLinksAsLinks) {
    auto missing = delete_managed_runtime(jvm, (jvm / "temurin-8" / "bin" / "java").string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");

    // A file directly in the managed folder is not a runtime folder, so it is refused with the
    // system's error for that.
    write_text(jvm / "notes.txt", "x");
    auto file = delete_managed_runtime(jvm, (jvm / "notes.txt").string());
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "Not a directory (os error 20)");

    const fs::path elsewhere = temp.path() / "elsewhere";
    write_fake_java(elsewhere, "11");
    fs::create_directory_symlink(elsewhere, jvm / "linked");
    // This link lies inside a runtime that is deleted below; following it would empty "elsewhere".
    fs::create_directory_symlink(elsewhere, jvm / "temurin-17" / "inner-link");
    ASSERT_TRUE(delete_managed_runtime(jvm, (jvm / "linked" / "bin" / "java").string()));
    ASSERT_TRUE(delete_managed_runtime(jvm, java.string()));
    // symlink_status looks at the link itself; plain exists would follow it and could not tell a
    // removed link from a dangling one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(jvm / "linked")));
    EXPECT_FALSE(fs::exists(jvm / "temurin-17"));
    EXPECT_TRUE(fs::exists(elsewhere / "bin" / "java"));
}

}  // namespace
}  // namespace java
