// The vexora:// default taken back from a user entry whose program is gone, in scratch folders.
#include "app/frame/link_default.hpp"

#include <gtest/gtest.h>

#include "app/frame/setup.hpp"
#include "test_kit/files.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

class LinkDefault : public ::testing::Test {
protected:
    fs::path config() const { return dir_.path() / "config"; }
    fs::path data() const { return dir_.path() / "data"; }
    fs::path entry(const std::string& id) const { return data() / "applications" / id; }
    void write_entry(const std::string& id, const std::string& exec) {
        test_kit::write_file(entry(id),
                             "[Desktop Entry]\nType=Application\nName=Vexorane Launcher\n"
                             "Exec=" +
                                 exec + "\nMimeType=x-scheme-handler/vexora;\n");
    }
    std::string list() const { return test_kit::contents(config() / "mimeapps.list"); }

    test_kit::TempDir dir_;
};

// Every other line, the same key in another group, odd spacing and a missing last newline.
const std::string kHead =
    "[Added Associations]\r\nx-scheme-handler/vexora=vexora.desktop;\n\n"
    "[Default Applications]\ntext/html=firefox-esr.desktop\n";
const std::string kTail =
    "x-scheme-handler/https=firefox-esr.desktop\n# kept\nimage/png=eog.desktop";

TEST_F(LinkDefault, ADanglingUserEntryGivesTheDefaultBack) {
    const fs::path gone = dir_.path() / "checkout dir" / "build" / "vexora";
    const fs::path present = dir_.path() / "opt" / "vexora";
    test_kit::write_file(present, "launcher");
    // Its Exec holds escapes of both levels: the value's "\\" and the quoting's "\"".
    const fs::path odd = dir_.path() / "my \"odd\" $apps" / "vexora";
    test_kit::write_file(odd, "launcher");
    const struct {
        const char* what;
        std::string exec;
        bool taken;
    } cases[] = {
        {"quoted, as the launcher writes it", "\"" + gone.string() + "\" %u", true},
        {"plain", "/nowhere/vexora %u", true},
        {"its program still there", "\"" + present.string() + "\" %u", false},
        {"its program there under an escaped name", *desktop_exec_program(odd) + " %u", false},
        {"a name found on PATH", "vexora %u", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_entry("vexora.desktop", c.exec);
        test_kit::write_file(config() / "mimeapps.list",
                             kHead + "x-scheme-handler/vexora = vexora.desktop;\n" + kTail);
        auto taken = take_back_link_default(config(), data());
        ASSERT_TRUE(taken) << taken.error();
        EXPECT_EQ(*taken, c.taken);
        EXPECT_EQ(fs::exists(entry("vexora.desktop")), !c.taken);
        EXPECT_EQ(list(), c.taken ? kHead + kTail
                                  : kHead + "x-scheme-handler/vexora = vexora.desktop;\n" + kTail);
    }
}

TEST_F(LinkDefault, LeavesWhatIsNotAUserEntryOfItsOwn) {
    write_entry("vexora.desktop", "/nowhere/vexora %u");
    // No list at all, no default for the scheme, and a default naming an entry not in the
    // user's folder (the system's) or one outside it.
    auto none = take_back_link_default(config(), data());
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    const std::string lists[] = {
        kHead + kTail,
        kHead + "x-scheme-handler/vexora=win.quorvant.vexora.desktop\n",
        "[Default Applications]\nx-scheme-handler/vexora=../applications/vexora.desktop\n",
        "[Other]\nx-scheme-handler/vexora=vexora.desktop\n",
    };
    for (const std::string& text : lists) {
        SCOPED_TRACE(text);
        test_kit::write_file(config() / "mimeapps.list", text);
        auto taken = take_back_link_default(config(), data());
        ASSERT_TRUE(taken) << taken.error();
        EXPECT_FALSE(*taken);
        EXPECT_EQ(list(), text);
        EXPECT_TRUE(fs::exists(entry("vexora.desktop")));
    }
}

}  // namespace
}  // namespace app
