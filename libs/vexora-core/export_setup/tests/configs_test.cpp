// An instance's saved export configurations in real files under a temporary data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;
using test_kit::write_file;

// One stored element; `extra` goes after the required members.
std::string element(std::string_view id, std::string_view extra = "") {
    // Written by hand instead of through the codec, so that tests control the exact text. Only the
    // required keys are present, and `extra` has to start with its own comma.
    return std::string(R"({"id":")") + std::string(id) +
           R"(","name":"n","format":"modrinth","pack_name":"p","version":"1","selection":{})" +
           std::string(extra) + "}";
}

// Everything else keeps the member defaults. A created_at of 0 leaves the time for upsert to fill
// in.
ExportConfig config(std::string id, std::uint64_t created_at = 0) {
    ExportConfig c;
    c.id = std::move(id);
    c.name = "n";
    c.created_at = created_at;
    return c;
}

// Keeps list order and duplicates, so comparing ids also checks positions.
std::vector<std::string> ids(const std::vector<ExportConfig>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(c.id);
    return out;
}

// Every test works on the instance "inst" below the temporary data folder, reaching its file
// either through the public functions or directly as text.
class ExportConfigs : public vexora::testing::TempHome {
protected:
    fs::path file() const { return data_ / "instances" / "inst" / "export_configs.json"; }
    // Load failures show up here as an empty list, so a test that needs to tell them apart looks
    // at the file itself.
    std::vector<ExportConfig> load() const { return load_export_configs(data_, "inst"); }
    // The names of the files kept aside beside the configurations.
    std::vector<fs::path> kept_aside() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // If the instance folder does not exist yet, ec is set, the iterator equals the end and
        // the result is empty.
        for (const auto& e : fs::directory_iterator(file().parent_path(), ec))
            if (e.path().filename().string().starts_with("export_configs.json.unreadable-"))
                out.push_back(e.path());
        return out;
    }
};

TEST_F(ExportConfigs, LoadsTheListOrNothing) {
    struct Case {
        std::string text;
        std::vector<std::string> ids;
    };
    // Expected ids for each text. Blank text, an object, trailing text and a trailing comma are
    // not a list. An element without its version empties the whole result, including the valid "a"
    // before it. An unknown key is skipped even with a null inside, whereas a null for a known key
    // or a key given twice is refused.
    const Case cases[] = {
        {"[]", {}},
        {"", {}},
        {" \n\t\r ", {}},
        {"{}", {}},
        {"[" + element("a") + "," + element("b") + "]", {"a", "b"}},
        {" [" + element("b") + "," + element("a") + "] \n", {"b", "a"}},
        {"[" + element("a") + "," +
             element("b").replace(element("b").find(R"("version":"1",)"), 14, "") + "]",
         {}},
        {"[" + element("a", R"(,"comment":{"x":[null]})") + "]", {"a"}},
        {"[" + element("a", R"(,"author":null)") + "]", {}},
        {"[" + element("a", R"(,"sign":true,"sign":false)") + "]", {}},
        {"[" + element("a") + "] x", {}},
        {"[" + element("a") + ",]", {}},
    };
    for (const auto& c : cases) {
        write_file(file(), c.text);
        EXPECT_EQ(ids(load()), c.ids) << c.text;
    }

    // Only required keys are stored, so the optional members must come out with their defaults.
    write_file(file(), "[" + element("a") + "]");
    auto loaded = load();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].author, "");
    EXPECT_EQ(loaded[0].created_at, 0u);
    EXPECT_FALSE(loaded[0].unsup);
    EXPECT_FALSE(loaded[0].sign);
    EXPECT_EQ(loaded[0].sign_format, "");

    fs::remove(file());
    EXPECT_TRUE(load().empty());
    // A refused instance id also gives an empty list, as loading has no way to report an error.
    EXPECT_TRUE(load_export_configs(data_, "..").empty());
}

TEST_F(ExportConfigs, SavesPrettyWithoutTrailingNewlineAndDropsUnknownKeys) {
    ASSERT_TRUE(save_export_configs(data_, "inst", {}));  // the instance folder is made
    EXPECT_EQ(contents(file()), "[]");

    // ExportConfig has no member for "comment", so the key is read past and is gone after the next
    // save.
    write_file(file(), "[" + element("a", R"(,"comment":"x")") + "]");
    ASSERT_TRUE(save_export_configs(data_, "inst", load()));
    // Keys follow the field order of the record, and members that hold their default are written
    // out as well.
    EXPECT_EQ(contents(file()),
              "[\n"
              "  {\n"
              "    \"id\": \"a\",\n"
              "    \"name\": \"n\",\n"
              "    \"format\": \"modrinth\",\n"
              "    \"pack_name\": \"p\",\n"
              "    \"author\": \"\",\n"
              "    \"version\": \"1\",\n"
              "    \"selection\": {\n"
              "      \"mods\": [],\n"
              "      \"files\": [],\n"
              "      \"known_mods\": [],\n"
              "      \"optional\": {},\n"
              "      \"flavor_groups\": [],\n"
              "      \"flavor_assignments\": {}\n"
              "    },\n"
              "    \"created_at\": 0,\n"
              "    \"unsup\": false,\n"
              "    \"sign\": false,\n"
              "    \"sign_format\": \"\"\n"
              "  }\n"
              "]");
    // The file overwritten above could be read, so no copy was set aside.
    EXPECT_TRUE(kept_aside().empty());

    // Refused before any folder is made; data_/outside is where "../outside" would lead from the
    // instances folder.
    auto refused = save_export_configs(data_, "../outside", {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), CoreError::Kind::InstanceNotFound);
    EXPECT_FALSE(fs::exists(data_ / "outside"));
}

TEST_F(ExportConfigs, RemovesEveryEntryOfExactlyThatId) {
    ASSERT_TRUE(remove_export_config(data_, "inst", "any"));  // no file: the empty list is written
    EXPECT_EQ(contents(file()), "[]");

    // Two entries share the id "x", and both must go, while ids differing in case or by a leading
    // space stay.
    ASSERT_TRUE(save_export_configs(
        data_, "inst", {config("x"), config("A"), config("a"), config("x"), config(" x")}));
    ASSERT_TRUE(remove_export_config(data_, "inst", "x"));
    EXPECT_EQ(ids(load()), (std::vector<std::string>{"A", "a", " x"}));
    ASSERT_TRUE(remove_export_config(data_, "inst", "A"));
    EXPECT_EQ(ids(load()), (std::vector<std::string>{"a", " x"}));
    // Removing an id that is not stored succeeds and leaves the list as it was.
    ASSERT_TRUE(remove_export_config(data_, "inst", "none"));
    EXPECT_EQ(ids(load()), (std::vector<std::string>{"a", " x"}));
}

TEST_F(ExportConfigs, AnUnreadableFileIsKeptAsideBeforeItIsReplaced) {
    // Cut off inside the second element. The complete first one does not save the list, so the
    // file counts as unreadable.
    const std::string broken = "[" + element("mine") + ",{\"id\":";
    // The unary + turns each lambda into a plain function pointer, giving the braced list one
    // element type. Each of the three writers must keep the broken text.
    for (auto write : {+[](const fs::path& d) { return save_export_configs(d, "inst", {}); },
                       +[](const fs::path& d) { return remove_export_config(d, "inst", "mine"); },
                       +[](const fs::path& d) {
                           auto r = upsert_export_config(d, "inst", config("new"), 7);
                           return r ? CoreResult<void>{}
                                    : CoreResult<void>(std::unexpected(r.error()));
                       }}) {
        // Clears what the previous writer left, so the single file expected below belongs to this
        // round.
        for (const auto& old : kept_aside()) fs::remove(old);
        write_file(file(), broken);
        ASSERT_TRUE(write(data_));
        auto aside = kept_aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(contents(aside[0]), broken);
        // What follows the fixed prefix is the time in milliseconds, so it must be digits only.
        auto stamp = aside[0].filename().string().substr(
            std::string_view("export_configs.json.unreadable-").size());
        EXPECT_FALSE(stamp.empty());
        EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
        EXPECT_NE(contents(file()), broken);
    }
    // The upsert ran last and started from an empty list, since the broken text gave no entries;
    // "mine" survives only in the file set aside.
    EXPECT_EQ(ids(load()), std::vector<std::string>{"new"});
}

TEST_F(ExportConfigs, UpsertGivesIdsAndKeepsPlaceAndCreationTime) {
    // Blank ids get the time, made unique within the list.
    auto first = upsert_export_config(data_, "inst", config(""), 100);
    // White space alone counts as blank, so this id is generated too and, at the same second, gets
    // the suffix "-2".
    auto second = upsert_export_config(data_, "inst", config(" \t"), 100);
    auto third = upsert_export_config(data_, "inst", config(""), 100);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->id, "export-100");
    EXPECT_EQ(second->id, "export-100-2");
    EXPECT_EQ(third->id, "export-100-3");
    EXPECT_EQ(first->created_at, 100u);

    // An update under a stored id keeps its place and, sent with 0, its created_at.
    ExportConfig update = config("export-100-2");
    update.name = "renamed";
    auto updated = upsert_export_config(data_, "inst", update, 200);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->created_at, 100u);
    auto list = load();
    // The updated entry is still second: a match is overwritten where it stands, not appended.
    EXPECT_EQ(ids(list), (std::vector<std::string>{"export-100", "export-100-2", "export-100-3"}));
    EXPECT_EQ(list[1].name, "renamed");
    EXPECT_EQ(list[1].created_at, 100u);

    // A caller's non-zero time stays; a stored 0 takes the current time.
    ASSERT_TRUE(save_export_configs(data_, "inst", {config("zero", 0), config("set", 5)}));
    EXPECT_EQ(upsert_export_config(data_, "inst", config("zero"), 300)->created_at, 300u);
    EXPECT_EQ(upsert_export_config(data_, "inst", config("set", 9), 300)->created_at, 9u);
    EXPECT_EQ(upsert_export_config(data_, "inst", config("fresh", 0), 300)->created_at, 300u);

    // Ids are taken as sent: surrounding white space is part of them.
    ASSERT_TRUE(upsert_export_config(data_, "inst", config(" set "), 300));
    EXPECT_EQ(ids(load()), (std::vector<std::string>{"zero", "set", "fresh", " set "}));
    // Saving " set " added an entry of its own and left "set" with the 9 it was given above.
    EXPECT_EQ(load()[1].created_at, 9u);

    // The clock's own form.
    auto now = upsert_export_config(data_, "inst", config(""));
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->id.starts_with("export-"));
    // Id and created_at come from one clock reading, so they agree even if the second changes
    // during the call.
    EXPECT_EQ(now->id, "export-" + std::to_string(now->created_at));
}

// All eight threads use the same second and a blank id. Each must see the ids stored before it,
// which holds only if reading, choosing the id and writing happen under one lock; otherwise two
// threads could both take "export-42" and one entry would be lost.
TEST_F(ExportConfigs, ConcurrentUpsertsLoseNothing) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [this] { ASSERT_TRUE(upsert_export_config(data_, "inst", config(""), 42)); });
    // All writers have to finish before the list is read.
    for (auto& t : threads) t.join();
    auto list = ids(load());
    // Makes the check independent of storage order. Byte order equals number order here because
    // the suffixes have one digit; "-10" would sort before "-2".
    std::ranges::sort(list);
    EXPECT_EQ(list, (std::vector<std::string>{"export-42", "export-42-2", "export-42-3",
                                              "export-42-4", "export-42-5", "export-42-6",
                                              "export-42-7", "export-42-8"}));
}

}  // namespace
}  // namespace vexora
