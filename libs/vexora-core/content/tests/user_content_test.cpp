/*
 * Drives the load, save and change functions of an instance's content index against a real folder,
 * and checks both the bytes on disk and the items read back. Loading gives a plain list, so an
 * absent or unreadable index looks the same as an empty one, while saving returns a result whose
 * error names the path that failed. Several tests put something in the place of user_content.json
 * by hand before they call these functions. The last test sends two threads through the change
 * function and counts the items left.
 */
#include "vexora-core/content/user_content.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "content_instance.hpp"
#include "json/codec.hpp"

namespace vexora {
namespace {

using content_testing::ContentInstance;
using content_testing::item;
namespace fs = std::filesystem;

class UserContentIndex : public ContentInstance {
protected:
    // Turns the loaded list back into compact JSON, so a case can state its whole outcome, nulls
    // and empty strings included, as one string.
    std::string loaded() {
        return json::to_text(UserContent{load_user_content(context())}, json::Layout::Compact);
    }
};

// An empty list stays on one line even in the indented layout, and no newline follows the last
// brace.
constexpr std::string_view kEmptyIndex = "{\n  \"items\": []\n}";

TEST_F(UserContentIndex, WritesTheExactBytesOfAnEmptyAndATwoItemIndex) {
    ASSERT_TRUE(save_user_content(context(), {}));
    EXPECT_EQ(index_text(), kEmptyIndex);

    // Between them the two items fill each optional field once and leave it empty once, so the
    // text below shows that an empty field is written as null and not left out.
    UserItem first = item("mods/a.jar", "A", "AAAA");
    first.modrinth_version = "v1";
    first.version = "1.0";
    first.title = "Alpha";
    first.description = "First";
    first.icon_url = "https://cdn.example/a.png";
    UserItem second = item("resourcepacks/b.zip", "B");
    second.source = "curseforge";
    second.curseforge_id = -7;
    second.curseforge_file = 4242;
    ASSERT_TRUE(save_user_content(context(), {first, second}));
    EXPECT_EQ(index_text(), R"({
  "items": [
    {
      "name": "A",
      "filename": "a.jar",
      "path": "mods/a.jar",
      "category": "mods",
      "modrinth_id": "AAAA",
      "modrinth_version": "v1",
      "source": "modrinth",
      "curseforge_id": null,
      "curseforge_file": null,
      "version": "1.0",
      "title": "Alpha",
      "description": "First",
      "icon_url": "https://cdn.example/a.png"
    },
    {
      "name": "B",
      "filename": "b.zip",
      "path": "resourcepacks/b.zip",
      "category": "resourcepacks",
      "modrinth_id": null,
      "modrinth_version": null,
      "source": "curseforge",
      "curseforge_id": -7,
      "curseforge_file": 4242,
      "version": null,
      "title": null,
      "description": null,
      "icon_url": null
    }
  ]
})");
    EXPECT_EQ(load_user_content(context()), (std::vector<UserItem>{first, second}));
}

TEST_F(UserContentIndex, ReadsLenientlyAndWholeOrNothing) {
    constexpr const char* kEmpty = R"({"items":[]})";
    // The object is left open on purpose: a case adds more keys or just the closing brace. kAOut
    // is the same item closed, as it comes out after loading.
    const std::string kA =
        R"({"name":"A","filename":"a.jar","path":"mods/a.jar","category":"mods")";
    const std::string kAOut =
        R"({"name":"A","filename":"a.jar","path":"mods/a.jar","category":"mods",)"
        R"("modrinth_id":null,"modrinth_version":null,"source":"","curseforge_id":null,)"
        R"("curseforge_file":null,"version":null,"title":null,"description":null,"icon_url":null})";
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: no file
        std::string loaded;
    };
    // Unknown keys and absent optional keys are accepted, but a wrong type, a repeated key or a
    // missing required key in one item empties the whole list. So curseforge_id -3 loads, while
    // "12" in quotes loses item A too.
    const Case cases[] = {
        {"missing file", std::nullopt, kEmpty},
        {"zero bytes", "", kEmpty},
        {"empty object", "{}", kEmpty},
        {"not JSON", "items", kEmpty},
        {"second item lacks category",
         R"({"items":[)" + kA + R"(},{"name":"B","filename":"b.jar","path":"mods/b.jar"}]})",
         kEmpty},
        {"no source, no icon, unknown key", R"({"items":[)" + kA + R"(,"extra":[1,2]}]})",
         R"({"items":[)" + kAOut + "]}"},
        {"curseforge_id as a string", R"({"items":[)" + kA + R"(,"curseforge_id":"12"}]})", kEmpty},
        {"negative curseforge ids",
         R"({"items":[)" + kA + R"(,"curseforge_id":-3,"curseforge_file":-4}]})",
         R"({"items":[{"name":"A","filename":"a.jar","path":"mods/a.jar","category":"mods",)"
         R"("modrinth_id":null,"modrinth_version":null,"source":"","curseforge_id":-3,)"
         R"("curseforge_file":-4,"version":null,"title":null,"description":null,"icon_url":null}]})"},
        {"a key given twice", R"({"items":[)" + kA + R"(,"name":"B"}]})", kEmpty},
        {"trailing text", R"({"items":[]} x)", kEmpty},
        {"trailing white space", "{\"items\":[" + kA + "}]}\n\t ", R"({"items":[)" + kAOut + "]}"},
        {"duplicates by path stay on load", R"({"items":[)" + kA + "}," + kA + "}]}",
         R"({"items":[)" + kAOut + "," + kAOut + "]}"},
    };
    for (const Case& c : cases) {
        // Clears the file of the case before; without this the missing-file case could read an
        // older one.
        fs::remove_all(folder());
        if (c.file) test_kit::write_file(folder() / "user_content.json", *c.file);
        EXPECT_EQ(loaded(), c.loaded) << c.what;
    }

    fs::remove_all(folder());
    // A directory with the file's name exists but cannot be read as a file, and that too must give
    // an empty list.
    fs::create_directories(folder() / "user_content.json");
    EXPECT_EQ(loaded(), kEmpty) << "a folder in the file's place";
}

TEST_F(UserContentIndex, SavingKeepsTheFirstItemOfEachPathInPlaceAndDropsUnknownKeys) {
    test_kit::write_file(
        folder() / "user_content.json",
        R"({"items":[{"name":"A","filename":"a.jar","path":"mods/a.jar","category":"mods","x":1}]})");
    auto items = load_user_content(context());
    // Four items go in and three come out: "A again" shares mods/a.jar with the loaded item, so it
    // is dropped and C moves up to index 2.
    items.push_back(item("mods/b.jar", "B"));
    items.push_back(item("mods/a.jar", "A again"));
    items.push_back(item("mods/c.jar", "C"));
    ASSERT_TRUE(save_user_content(context(), items));
    auto saved = load_user_content(context());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].name, "A");
    EXPECT_EQ(saved[1].name, "B");
    EXPECT_EQ(saved[2].name, "C");
    EXPECT_EQ(index_text().find("\"x\""), std::string::npos);
}

TEST_F(UserContentIndex, ASaveThatCannotCreateTheFolderOrWriteTheFileFails) {
    // A plain file named instances stops the folder from being created, so the error names the
    // folder and not the index file.
    test_kit::write_file(data_ / "instances", "a file where the folder goes");
    auto no_folder = save_user_content(context(), {});
    ASSERT_FALSE(no_folder);
    EXPECT_EQ(no_folder.error().kind(), CoreError::Kind::Io);
    EXPECT_EQ(no_folder.error().path(), folder());

    fs::remove(data_ / "instances");
    // The inner folder keeps the blocking directory from being empty, and the last check shows
    // that a failed save leaves it alone.
    fs::create_directories(folder() / "user_content.json" / "inner");
    auto no_file = save_user_content(context(), {});
    ASSERT_FALSE(no_file);
    EXPECT_EQ(no_file.error().path(), folder() / "user_content.json");
    EXPECT_TRUE(fs::is_directory(folder() / "user_content.json" / "inner"));
}

// Each writer's load-change-save holds the record's lock, so no change is lost.
TEST_F(UserContentIndex, ChangesAtTheSameTimeKeepEveryItem) {
    constexpr int kPerWriter = 40;
    auto writer = [&](char name) {
        const InstanceContext ctx = context();
        for (int i = 0; i < kPerWriter; ++i) {
            auto changed = change_user_content(ctx, [&](std::vector<UserItem>& items) {
                // Names run from a0.jar to a39.jar and b0.jar to b39.jar, so no two paths are
                // equal and dropping duplicates cannot lower the count of 80.
                std::string file = std::string(1, name) + std::to_string(i) + ".jar";
                items.push_back(item("mods/" + file, file));
            });
            ASSERT_TRUE(changed);
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    EXPECT_EQ(load_user_content(context()).size(), 2u * kPerWriter);
}

}  // namespace
}  // namespace vexora
