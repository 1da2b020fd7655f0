#include "vexora-core/skins/skin_library.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

SavedSkin skin(std::string id, std::string name) {
    return {std::move(id), std::move(name), "/nowhere/" + std::string("x.png"), "classic",
            std::nullopt};
}

std::vector<std::string> names(const AccountSkins& entry) {
    std::vector<std::string> out;
    for (const SavedSkin& s : entry.skins) out.push_back(s.name);
    return out;
}

class SkinStore : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
    }
    fs::path file() const { return skins_store_path(data_); }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(std::string_view text) {
        fs::create_directories(skins_dir(data_));
        std::ofstream(file(), std::ios::binary) << text;
    }
    void store_names(const std::vector<std::string>& stored,
                     std::optional<std::string> selected = {}) {
        SkinLibrary library;
        AccountSkins& entry = library.accounts["acc"];
        for (std::size_t i = 0; i < stored.size(); ++i)
            entry.skins.push_back(skin("id" + std::to_string(i), stored[i]));
        entry.selected = std::move(selected);
        ASSERT_TRUE(save_skin_library(data_, library));
    }
    std::vector<fs::path> entries_of_skins_dir() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(skins_dir(data_)))
            out.push_back(e.path().filename());
        return out;
    }

    CoreContext core_;
};

TEST(UniqueSkinName, TrimsFoldsAsciiCaseAndCounts) {
    const std::vector<SavedSkin> cape_test{skin("a", "cape TEST")};
    const std::vector<SavedSkin> skins{skin("a", "skin"), skin("b", "Skin 2")};
    struct Case {
        const std::vector<SavedSkin>* list;
        std::string_view requested;
        std::optional<std::string_view> leave_out;
        std::string want;
    } cases[] = {
        {&cape_test, "Cape test", std::nullopt, "Cape test 2"},
        {&cape_test, "Cape test", "a", "Cape test"},
        {&skins, "   ", std::nullopt, "Skin 3"},
        {&skins, "\u00a0 Skin\t", "b", "Skin 2"},
        {&skins, "", "a", "Skin"},
        {&cape_test, "   ", std::nullopt, "Skin"},
        // Only A-Z fold: a letter with a diacritic in another case is another name.
        {&cape_test, "CAPE TÉST", std::nullopt, "CAPE TÉST"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unique_skin_name(*c.list, c.requested, c.leave_out), c.want) << c.requested;
}

TEST_F(SkinStore, NormalizingTidiesNamesAgainstTheEarlierOnesAndSaves) {
    store_names({"  Steve  ", "", "STEVE"});
    EXPECT_EQ(names(normalize_skin_names(core_, "acc")),
              (std::vector<std::string>{"Steve", "Skin", "STEVE 2"}));
    EXPECT_EQ(names(load_skin_library(data_).accounts["acc"]),
              (std::vector<std::string>{"Steve", "Skin", "STEVE 2"}));

    store_names({"Skin", "Skin 2", "skin"});
    EXPECT_EQ(names(normalize_skin_names(core_, "acc")),
              (std::vector<std::string>{"Skin", "Skin 2", "skin 3"}));
}

TEST_F(SkinStore, NormalizingClearsADanglingSelectionAndLeavesATidyFileAlone) {
    store_names({"One"}, "gone");
    EXPECT_EQ(normalize_skin_names(core_, "acc").selected, std::nullopt);
    EXPECT_EQ(load_skin_library(data_).accounts["acc"].selected, std::nullopt);

    store_names({"One"}, "id0");
    const auto before = fs::last_write_time(file());
    const std::string text = read(file());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(normalize_skin_names(core_, "acc").selected, "id0");
    EXPECT_EQ(fs::last_write_time(file()), before);
    EXPECT_EQ(read(file()), text);
}

TEST_F(SkinStore, NoFileIsAnEmptyEntryAndWritesNothing) {
    EXPECT_EQ(normalize_skin_names(core_, "anyone"), AccountSkins{});
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SkinStore, TheOlderSharedListGoesToTheFirstAccountAskedFor) {
    write(
        R"({"skins":[{"id":"a","name":"A","file":"/f/a.png","model":"slim"},)"
        R"({"id":"b","name":"B","file":"/f/b.png","model":"classic","cape_id":"c1"}],)"
        R"("accounts":{"first":{"skins":[{"id":"z","name":"Z","file":"/f/z.png","model":"classic"}]}}})");
    AccountSkins first = normalize_skin_names(core_, "first");
    EXPECT_EQ(names(first), (std::vector<std::string>{"Z", "A", "B"}));
    EXPECT_EQ(first.skins[2].cape_id, "c1");
    EXPECT_EQ(load_skin_library(data_).skins, std::vector<SavedSkin>{});
    EXPECT_NE(read(file()).find("\"skins\": []\n}"), std::string::npos) << read(file());
    EXPECT_EQ(normalize_skin_names(core_, "second"), AccountSkins{});
}

TEST_F(SkinStore, SavesThePrettyFormWithEveryKey) {
    SkinLibrary library;
    library.accounts["acc"].skins.push_back({"i", "N", "/s/i.png", "slim", std::nullopt});
    library.accounts["empty"];
    ASSERT_TRUE(save_skin_library(data_, library));
    EXPECT_EQ(read(file()), R"({
  "accounts": {
    "acc": {
      "skins": [
        {
          "id": "i",
          "name": "N",
          "file": "/s/i.png",
          "model": "slim",
          "cape_id": null
        }
      ],
      "selected": null
    },
    "empty": {
      "skins": [],
      "selected": null
    }
  },
  "skins": []
})");
    EXPECT_EQ(
        serialize_AccountSkins(library.accounts["acc"]),
        R"({"skins":[{"id":"i","name":"N","file":"/s/i.png","model":"slim","cape_id":null}],"selected":null})");
}

TEST_F(SkinStore, ReadingRules) {
    const std::string preset = R"({"id":"i","name":"N","file":"/f","model":"slim"})";
    write(R"({"extra":{"x":1},"accounts":{"a":{"skins":[],"selected":"old"},"a":{"skins":[)" +
          preset + R"(],"more":true}}})");
    SkinLibrary later = load_skin_library(data_);
    ASSERT_EQ(later.accounts.size(), 1u);
    EXPECT_EQ(later.accounts["a"].selected, std::nullopt);
    EXPECT_EQ(later.accounts["a"].skins.size(), 1u);

    for (std::string bad : {R"({"accounts":{"a":{"skins":[{"id":"i","name":"N","file":"/f"}]}}})",
                            R"({"accounts":{"a":{"skins":[],"skins":[]}}})", R"({"skins":{}})",
                            R"({"accounts":{"a":{"selected":3}}})", "not json"}) {
        write(bad);
        EXPECT_EQ(load_skin_library(data_), SkinLibrary{}) << bad;
    }
}

TEST_F(SkinStore, AnUnreadableFileIsSetAsideBeforeTheSaveReplacesIt) {
    const std::string damaged = R"({"accounts":{"acc":{"skins":[{"id":"i","name":"N"}]}}})";
    write(damaged);
    ASSERT_TRUE(set_selected_skin(core_, "acc", "x"));
    std::vector<fs::path> aside;
    for (const fs::path& name : entries_of_skins_dir())
        if (name.string().starts_with("skins.json.unreadable-")) aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    const std::string stamp =
        aside[0].string().substr(std::string_view("skins.json.unreadable-").size());
    EXPECT_GT(stamp.size(), 18u);  // nanoseconds since 1970 have 19 digits until 2286
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(read(skins_dir(data_) / aside[0]), damaged);
    EXPECT_EQ(load_skin_library(data_).accounts["acc"].selected, "x");

    // A readable file is simply replaced.
    ASSERT_TRUE(set_selected_skin(core_, "acc", "y"));
    EXPECT_EQ(entries_of_skins_dir().size(), 2u);
}

TEST_F(SkinStore, CreatedPresetsComeFirstUnderTheirIdWithTheirBytes) {
    auto older = create_saved_skin(core_, "acc", "Skin", "SLIM", std::nullopt,
                                   {SkinBytes{1, 2}, std::nullopt});
    ASSERT_TRUE(older) << older.error().message();
    EXPECT_EQ(older->model, "classic");
    auto newer = create_saved_skin(core_, "acc", " skin ", "slim", "cape",
                                   {SkinBytes{0, 255, 10}, "http://x/ignored"});
    ASSERT_TRUE(newer) << newer.error().message();
    EXPECT_EQ(newer->name, "skin 2");
    EXPECT_EQ(newer->model, "slim");
    EXPECT_EQ(newer->cape_id, "cape");
    EXPECT_EQ(fs::path(newer->file), fs::absolute(skins_dir(data_) / (newer->id + ".png")));
    EXPECT_EQ(newer->id.size(), 36u);
    EXPECT_EQ(newer->id[14], '4');
    EXPECT_EQ(read(newer->file), std::string("\0\xff\n", 3));

    AccountSkins entry = load_skin_library(data_).accounts["acc"];
    ASSERT_EQ(entry.skins.size(), 2u);
    EXPECT_EQ(entry.skins[0], *newer);
    EXPECT_EQ(entry.skins[1], *older);
    EXPECT_EQ(entry.selected, std::nullopt);
}

TEST_F(SkinStore, WithoutATextureNothingIsWritten) {
    auto none = create_saved_skin(core_, "acc", "Skin", "slim", std::nullopt, {});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "modpack error: No texture provided");
    EXPECT_FALSE(fs::exists(skins_dir(data_)));
}

TEST_F(SkinStore, TheLockKeepsEveryConcurrentChange) {
    // Held by the test, it stops a change before its load.
    std::unique_lock held(*core_.skins_lock);
    std::thread blocked([core = core_] { ASSERT_TRUE(set_selected_skin(core, "acc", "s")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(fs::exists(file()));
    held.unlock();
    blocked.join();
    EXPECT_TRUE(fs::exists(file()));

    // Copies of the context share it: no change of many at once is lost.
    std::vector<std::thread> writers;
    for (int i = 0; i < 16; ++i)
        writers.emplace_back([core = core_, i] {
            auto made = create_saved_skin(core, "acc", "Skin", "classic", std::nullopt,
                                          {SkinBytes{static_cast<std::uint8_t>(i)}, std::nullopt});
            ASSERT_TRUE(made) << made.error().message();
        });
    for (std::thread& w : writers) w.join();
    AccountSkins entry = normalize_skin_names(core_, "acc");
    EXPECT_EQ(entry.skins.size(), 16u);
    EXPECT_EQ(entry.skins.back().name, "Skin");
    EXPECT_EQ(entry.skins.front().name, "Skin 16");
}

}  // namespace
}  // namespace vexora
