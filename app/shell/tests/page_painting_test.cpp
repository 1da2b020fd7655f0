// When the web process is told to paint on the CPU (only where GL can only be software) and to
// run the page interpreted: never over the user's own choice.
#include "app/shell/page_painting.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/shell/page_script_engine.hpp"

namespace app::shell {
namespace {

// A fake /dev holding empty files at the given places.
class FakeDevices {
public:
    // mkdtemp writes the final name over the X's in pattern, so it needs a writable buffer; root_
    // keeps a copy of the result.
    explicit FakeDevices(const std::vector<std::string>& files) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vexora-dev-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        for (const auto& file : files) {
            const std::filesystem::path path = root_ / file;
            // create_directory returns true only if it made the folder, so dri is listed once even
            // when it holds two files. For a file directly under the root it returns false, which
            // keeps the root out of the list; the destructor removes it last.
            if (std::filesystem::create_directory(path.parent_path()))
                made_.push_back(path.parent_path());
            // Files go in at the front and folders at the back. With dri/card0 and dri/renderD128
            // the list ends as renderD128, card0, dri, so the folder is empty by the time it is
            // removed.
            made_.insert(made_.begin(), path);
            std::ofstream(path).put('\n');
        }
    }
    // One by one, files before their folders.
    ~FakeDevices() {
        for (const auto& path : made_) std::filesystem::remove(path);
        std::filesystem::remove(root_);
    }
    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
    std::vector<std::filesystem::path> made_;
};

// The lookup owns its copy of the map, so it can outlive the call. A name set to an empty string
// gives that empty string, while an unset name gives nullopt; the tests below depend on the
// difference.
EnvironmentLookup environment_of(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

// The devices decide only when the environment does not: a render node or nvidiactl means
// hardware, and a card alone does not. Asking for software, or naming a software driver, wins over
// a render node.
TEST(PagePainting, SoftwareGlFromTheDevicesAndTheEnvironment) {
    struct Case {
        const char* name;
        std::vector<std::string> devices;  // files under the fake /dev
        std::map<std::string, std::string> environment;
        bool software;
    };
    const Case cases[] = {
        {"no device folder at all", {}, {}, true},
        {"a card without a render node", {"dri/card0"}, {}, true},
        {"a render node", {"dri/card0", "dri/renderD128"}, {}, false},
        {"the NVIDIA driver's control device", {"nvidiactl", "nvidia0"}, {}, false},
        {"software asked for over a render node",
         {"dri/renderD128"},
         {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
         true},
        {"software asked for, spelt true",
         {"dri/renderD128"},
         {{"LIBGL_ALWAYS_SOFTWARE", "true"}},
         true},
        {"software not asked for", {"dri/renderD128"}, {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, false},
        {"llvmpipe by name", {"dri/renderD128"}, {{"GALLIUM_DRIVER", "llvmpipe"}}, true},
        {"softpipe by name", {"dri/renderD128"}, {{"GALLIUM_DRIVER", "softpipe"}}, true},
        {"a hardware driver by name", {"dri/renderD128"}, {{"GALLIUM_DRIVER", "radeonsi"}}, false},
    };
    for (const Case& c : cases) {
        FakeDevices dev(c.devices);
        // A case with no devices gets a path that does not exist, so it covers a missing folder
        // and not just an empty one.
        const std::filesystem::path root = c.devices.empty() ? dev.path() / "missing" : dev.path();
        EXPECT_EQ(software_gl_only(environment_of(c.environment), root), c.software) << c.name;
    }
}

// The software side here is a folder that exists but is empty, unlike the missing one in the table
// above.
TEST(PagePainting, CpuPaintingOnSoftwareGlUnlessChosenAlready) {
    FakeDevices software({});
    FakeDevices hardware({"dri/renderD128"});

    auto setting = page_painting_setting(environment_of({}), software.path());
    // Stops the test here when there is no setting, as the lines below dereference the optional.
    ASSERT_TRUE(setting.has_value());
    EXPECT_EQ(setting->name, "WEBKIT_SKIA_ENABLE_CPU_RENDERING");
    EXPECT_EQ(setting->value, "1");

    // With a render node present nothing is set at all, rather than the variable being set to 0.
    EXPECT_FALSE(page_painting_setting(environment_of({}), hardware.path()).has_value());
    // The user's own value stands, whichever it is.
    for (const char* chosen : {"0", "1", ""})
        EXPECT_FALSE(page_painting_setting(
            environment_of({{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", chosen}}), software.path()))
            << chosen;
}

// Takes no device folder, so the setting does not depend on the graphics. A variable that is
// present counts as chosen even when it is empty or already says false, and the list is then
// empty.
TEST(PageScriptEngine, InterpretedUnlessChosenAlready) {
    const auto settings = page_script_settings(environment_of({}));
    // The size is asserted first because settings[0] on an empty vector is undefined.
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].name, "JSC_useJIT");
    EXPECT_EQ(settings[0].value, "false");
    for (const char* chosen : {"true", "false", ""})
        EXPECT_TRUE(page_script_settings(environment_of({{"JSC_useJIT", chosen}})).empty())
            << chosen;
}

}  // namespace
}  // namespace app::shell
