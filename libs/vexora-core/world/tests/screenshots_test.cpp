/*
 * Tests the gallery that gathers the pictures of all instances, and the deletion of a single
 * picture. The fixture creates two instances in a temporary data folder, and its helpers then add
 * pictures with fixed times and stars. Those helpers take whole seconds while the listing reports
 * milliseconds, so 3000 comes back as 3000000.
 */
#include "vexora-core/world/screenshots.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "json/codec.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/world/stars.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

class ScreenshotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id : {"alpha", "beta"}) {
            Instance instance;
            instance.id = id;
            instance.name = id;
            ASSERT_TRUE(create_instance(dir.path(), instance));
        }
    }
    fs::path shots(std::string_view id) const { return *game_dir(dir.path(), id) / "screenshots"; }
    // The time is set after the write, because writing the file would move its modification time
    // to now.
    void shot(std::string_view id, const std::string& name, std::int64_t mtime,
              std::string_view bytes = "png") const {
        fs::path file = shots(id) / name;
        test_kit::write_file(file, bytes);
        timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    void star(std::string_view id, const std::string& name) {
        ASSERT_TRUE(toggle_star(core, id, "screenshot", name));
    }

    test_kit::TempDir dir;
    // Reads dir in its initializer, so it has to stay declared after it.
    CoreContext core{.data_dir = dir.path()};
};

// shot.webp is left out although it is the newest file, and so is pics.png, which is a folder.
// Extensions match in any letter case. Stars outrank time, so old-starred.Jpg at 500 comes before
// SHOT.PNG at 3000, and among the starred the newer same.png leads. At the equal time 2000,
// alpha's picture precedes beta's. A time before 1970 is reported as 0.
TEST_F(ScreenshotsTest, ListsPicturesOfAllInstancesStarredFirstThenNewest) {
    shot("alpha", "SHOT.PNG", 3000, "12345");
    shot("alpha", "same.png", 1000);
    shot("alpha", "photo.jpeg", 2000);
    shot("alpha", "shot.webp", 9000);
    shot("alpha", "before-1970.jpg", -100);
    fs::create_directories(shots("alpha") / "pics.png");
    shot("beta", "same.png", 1000);
    shot("beta", "old-starred.Jpg", 500);
    shot("beta", "tie.png", 2000);
    star("alpha", "same.png");
    star("beta", "old-starred.Jpg");
    star("beta", "SHOT.PNG");  // another instance's star counts for nothing here

    std::vector<std::tuple<std::string, std::string, std::uint64_t, bool>> got;
    for (const ScreenshotEntry& e : list_screenshots(dir.path()))
        got.emplace_back(e.instance, e.name, e.modified, e.starred);
    using Row = std::tuple<std::string, std::string, std::uint64_t, bool>;
    EXPECT_EQ(got, (std::vector<Row>{
                       {"alpha", "same.png", 1000000, true},
                       {"beta", "old-starred.Jpg", 500000, true},
                       {"alpha", "SHOT.PNG", 3000000, false},
                       {"alpha", "photo.jpeg", 2000000, false},
                       {"beta", "tie.png", 2000000, false},
                       {"beta", "same.png", 1000000, false},
                       {"alpha", "before-1970.jpg", 0, false},
                   }));

    auto rows = list_screenshots(dir.path());
    const ScreenshotEntry& shot_png = rows[2];
    // The size 5 is the length of "12345". The path is put into the expected text without JSON
    // escaping, so the temporary folder's path must hold no character that needs it.
    EXPECT_EQ(json::to_text(shot_png, json::Layout::Compact),
              fmt::format(R"({{"name":"SHOT.PNG","path":"{}","modified":3000000,"size":5,)"
                          R"("instance":"alpha","starred":false}})",
                          (shots("alpha") / "SHOT.PNG").string()));
}

// One damaged record costs the whole list, including the picture in alpha, whose own record is
// intact.
TEST_F(ScreenshotsTest, AnUnreadableInstanceRecordEmptiesTheGallery) {
    shot("alpha", "a.png", 1);
    test_kit::write_file(*instance_json_path(dir.path(), "beta"), "{damaged");
    EXPECT_TRUE(list_screenshots(dir.path()).empty());
}

TEST_F(ScreenshotsTest, DeletionTexts) {
    shot("alpha", "gone.png", 1);
    EXPECT_TRUE(delete_screenshot(dir.path(), "alpha", "gone.png"));
    EXPECT_FALSE(fs::exists(shots("alpha") / "gone.png"));
    fs::create_directories(shots("alpha") / "folder.png");

    // gone.png was deleted just above, hence the missing-file text. The empty name passes the name
    // check and leads to the screenshots folder itself, so it fails like folder.png does. x..png
    // is refused because two dots in a row are not accepted even inside a name.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.png", "invalid screenshot name"},
        {"a\\b.png", "invalid screenshot name"},
        {"x..png", "invalid screenshot name"},
        {"gone.png", "No such file or directory (os error 2)"},
        {"folder.png", "Is a directory (os error 21)"},
        {"", "Is a directory (os error 21)"},
    };
    for (auto [name, text] : cases) {
        auto r = delete_screenshot(dir.path(), "alpha", name);
        ASSERT_FALSE(r) << name;
        EXPECT_EQ(r.error(), text) << name;
    }
    EXPECT_EQ(delete_screenshot(dir.path(), "../x", "a.png").error(),
              "instance '../x' was not found");
}

}  // namespace
}  // namespace vexora
