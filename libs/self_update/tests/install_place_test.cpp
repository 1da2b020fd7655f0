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
        const char* dpkg_list;  // the package's file list, or nullptr for none
        bool managed;
    };
    const fs::perms rwx = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    const fs::perms rx = rwx & ~fs::perms::owner_write;
    const Case cases[] = {
        {"a copy the user owns and can write", rwx, rwx, nullptr, false},
        {"the file read-only", rx, rwx, nullptr, true},
        {"its folder read-only", rwx, rx, nullptr, true},
        {"dpkg lists it", rwx, rwx, "/.\n/usr\nEXE\n", true},
        {"dpkg lists other files only", rwx, rwx, "/.\n/usr/bin/vexora-other\nEXE.old\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_kit::TempDir root;
        const fs::path folder = root.path() / "bin";
        const fs::path exe = folder / "vexora";
        const fs::path info = root.path() / "dpkg-info";
        test_kit::write_file(exe, "launcher");
        fs::create_directories(info);
        if (c.dpkg_list) {
            std::string list = c.dpkg_list;
            list.replace(list.find("EXE"), 3, exe.string());
            test_kit::write_file(info / "vexora.list", list);
        }
        fs::permissions(exe, c.file);
        fs::permissions(folder, c.folder);
        EXPECT_EQ(managed_by_package_manager(exe, info), c.managed);
        fs::permissions(folder, rwx);  // so that the folder can be removed
    }
}

}  // namespace
}  // namespace self_update
