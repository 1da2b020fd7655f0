#include "self_update/install_place.hpp"

#include <gtest/gtest.h>

#include "test_kit/files.hpp"

namespace self_update {
namespace {

namespace fs = std::filesystem;

TEST(InstallPlace, ThePackagesMarkBesideTheProgramDecides) {
    test_kit::TempDir root;
    const fs::path packaged = root.path() / "usr";
    test_kit::write_file(packaged / "bin" / "vexora", "launcher");
    test_kit::write_file(packaged / "share" / "vexora" / "package-manager", "dpkg\n");
    // A copy unpacked by hand, with every other file of an install but the mark.
    const fs::path by_hand = root.path() / "opt";
    test_kit::write_file(by_hand / "bin" / "vexora", "launcher");
    test_kit::write_file(by_hand / "share" / "applications" / "vexora.desktop",
                         "[Desktop Entry]\n");
    // A mark that is a folder is not the package's file.
    const fs::path odd = root.path() / "odd";
    fs::create_directories(odd / "share" / "vexora" / "package-manager");
    // A build tree whose program is not in a "bin" folder, with a mark two levels up.
    const fs::path tree = root.path() / "tree";
    test_kit::write_file(tree / "share" / "vexora" / "package-manager", "dpkg\n");

    const struct {
        fs::path exe;
        bool managed;
    } cases[] = {
        {packaged / "bin" / "vexora", true},
        // Once the package manager replaced the running file, the system names it so.
        {packaged / "bin" / "vexora (deleted)", true},
        {by_hand / "bin" / "vexora", false},
        {odd / "bin" / "vexora", false},
        {tree / "app" / "vexora", false},
        {"vexora", false},
    };
    for (const auto& c : cases) EXPECT_EQ(managed_by_package_manager(c.exe), c.managed) << c.exe;
    EXPECT_EQ(package_mark(packaged / "bin" / "vexora"),
              packaged / "share" / "vexora" / "package-manager");
}

}  // namespace
}  // namespace self_update
