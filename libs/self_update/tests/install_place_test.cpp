#include "self_update/install_place.hpp"

#include <gtest/gtest.h>

#include "test_kit/files.hpp"

namespace self_update {
namespace {

namespace fs = std::filesystem;

TEST(InstallPlace, ThePackageManagersCopyIsNotReplacedInPlace) {
    struct Case {
        const char* what;
        fs::perms file;
        fs::perms folder;
        bool managed;
    };
    const fs::perms rwx = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    const fs::perms rx = rwx & ~fs::perms::owner_write;
    const Case cases[] = {
        {"a copy the user owns and can write", rwx, rwx, false},
        {"the file read-only", rx, rwx, true},
        {"its folder read-only", rwx, rx, true},
        {"both read-only", rx, rx, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_kit::TempDir root;
        const fs::path folder = root.path() / "bin";
        const fs::path exe = folder / "vexora";
        test_kit::write_file(exe, "launcher");
        fs::permissions(exe, c.file);
        fs::permissions(folder, c.folder);
        EXPECT_EQ(managed_by_package_manager(exe), c.managed);
        fs::permissions(folder, rwx);  // so that the folder can be removed
    }
}

}  // namespace
}  // namespace self_update
