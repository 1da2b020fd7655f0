// The download work against a table of fake web sources on a real instance folder: the
// refusals, which format is fetched, converted names and their counters, cancelling, and
// what the index records.
#include "vexora-core/schematic/schematic_commands.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../../schematic_convert/tests/schematic_trees.hpp"
#include "nbt/writer.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/schematic/schematic_index.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

using schematic_trees::stone_structure;

namespace fs = std::filesystem;

// Converts the one shared structure into the given format. The fake download serves these bytes
// and the tests compare stored files with them, so both sides come from the same converter. A
// failed conversion throws at value() and does not pass as empty content.
std::string stone_in(std::string_view format) {
    return convert_schematic_bytes(stone_structure(), "nbt", format, {}, {}).value();
}

// One progress report. The phase is copied into a string because the callback only receives a view
// of it.
struct Call {
    std::string phase;
    std::uint64_t current;
    std::uint64_t total;
    friend bool operator==(const Call&, const Call&) = default;
};

// Only the two web calls are faked; the instance, its folder and the index are real files below
// data_. Tests steer the fakes through detail_formats_ and cancel_at_, then read what happened
// from fetched_ and calls_.
class SchematicDownloadWork : public testing::TempHome {
protected:
    void SetUp() override {
        // The base class goes first, since data_ is used on the next line.
        TempHome::SetUp();
        core_.data_dir = data_;
        Instance instance;
        // folder(), index() and the request in download() all spell out this id, so they must
        // change together.
        instance.id = "builds";
        instance.name = "Builds";
        instance.minecraft_version = "1.20.1";
        // One provider is switched on and one off. The refusal test relies on createmod being a
        // known provider that is disabled here.
        instance.integrations = {{"abfielder_schematics", true}, {"createmod_schematics", false}};
        ASSERT_TRUE(create_instance(data_, instance));

        // While detail_formats_ is unset the lookup fails, which is how a test reaches the
        // fallback to the provider's native formats. Once it is set, the title and excerpt below
        // also end up in the index.
        sources_.fetch_schematic_detail =
            [this](const platform::Endpoints&, const std::string&,
                   const std::string& name) -> CoreResult<SchematicDetail> {
            if (!detail_formats_) return std::unexpected(schematic_sources_unavailable());
            SchematicDetail detail;
            detail.provider = "abfielder";
            detail.name = name;
            detail.title = "Tiny Tower";
            detail.excerpt = "one block";
            detail.formats = *detail_formats_;
            return detail;
        };
        // Logs the format that was really requested from the source, sends one progress report and
        // returns valid content in that format, so a conversion afterwards has something it can
        // parse.
        sources_.download_provider_schematic =
            [this](const platform::Endpoints&, const std::string&, const std::string& name,
                   const std::string& format, const runtime::StopToken&,
                   const SchematicPhaseReporter& progress) -> CoreResult<SchematicDownload> {
            fetched_.push_back(format);
            progress("downloading", 7, 7);
            return SchematicDownload{name + "." + format, stone_in(format)};
        };
    }

    fs::path folder() const { return data_ / "instances/builds/minecraft/schematics"; }
    fs::path index() const { return data_ / "instances/builds/schematics.json"; }

    CoreResult<std::string> download(const std::string& provider, const std::string& format,
                                     const std::string& name = "tower") {
        return run_download_schematic(
            core_, sources_, platform::Endpoints{}, {"builds", provider, name, format},
            cancel_.get_token(),
            [this](std::string_view phase, std::uint64_t current, std::uint64_t total) {
                calls_.push_back({std::string(phase), current, total});
                // The stop is requested from inside the progress callback, so it falls at a fixed
                // point of the conversion and does not depend on timing.
                if (cancel_at_ && phase == "converting" && current == *cancel_at_)
                    cancel_.request_stop();
            });
    }

    std::set<std::string> files() const {
        std::set<std::string> out;
        // With an error code, a missing folder gives an empty set and no exception. An empty
        // result alone therefore does not prove that the folder exists.
        std::error_code code;
        for (const auto& e : fs::directory_iterator(folder(), code))
            out.insert(e.path().filename().string());
        return out;
    }

    CoreContext core_;
    SchematicSources sources_;
    // Unset and empty differ: unset means the detail could not be fetched, empty means it was
    // fetched and offers no format.
    std::optional<std::vector<std::string>> detail_formats_;
    std::vector<std::string> fetched_;
    std::vector<Call> calls_;
    std::optional<std::uint64_t> cancel_at_;
    runtime::StopSource cancel_;
};

TEST_F(SchematicDownloadWork, RefusesBeforeAnythingIsFetched) {
    struct Case {
        const char* provider;
        const char* format;
        const char* want;
    };
    // Provider ids and formats match by exact case, so "Abfielder" is unknown and ".NBT" is
    // refused. abfielder does serve mcstructure, so that refusal comes from what the instance can
    // use and not from the source.
    const Case cases[] = {
        {"Abfielder", "nbt", "modpack error: unknown schematic provider 'Abfielder'"},
        {"createmod", "nbt", "modpack error: createmod is disabled for this instance"},
        {"abfielder", "mcstructure",
         "modpack error: .mcstructure is not compatible with this instance"},
        {"abfielder", "NBT", "modpack error: .NBT is not compatible with this instance"},
    };
    for (const auto& c : cases) {
        auto stored = download(c.provider, c.format);
        ASSERT_FALSE(stored) << c.provider;
        EXPECT_EQ(stored.error().message(), c.want);
    }
    EXPECT_TRUE(fetched_.empty());
    // A refused request must not leave an empty schematics folder behind either.
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(SchematicDownloadWork, OfferedFormatsComeFromTheDetailElseTheNativeOnes) {
    struct Case {
        std::optional<std::vector<std::string>> detail;
        const char* format;
        const char* fetched;  // nullptr: refused
    };
    // The requested format is fetched as it is when offered; otherwise the first convertible one
    // in the offered order is taken. Asking for nbt from mcstructure, schematic, schem skips
    // mcstructure and fetches schematic. An empty list from the detail is final and does not fall
    // back to the native formats.
    const Case cases[] = {
        // abfielder serves litematic, schem, mcstructure.
        {std::nullopt, "schem", "schem"},
        {std::nullopt, "nbt", "litematic"},
        {std::vector<std::string>{"mcstructure", "schematic", "schem"}, "nbt", "schematic"},
        {std::vector<std::string>{"nbt"}, "nbt", "nbt"},
        {std::vector<std::string>{"mcstructure"}, "nbt", nullptr},
        {std::vector<std::string>{}, "schem", nullptr},
    };
    for (const auto& c : cases) {
        detail_formats_ = c.detail;
        // Only the log is reset between rows. The files of earlier rows stay in the folder, which
        // does no harm because only the fetched format is checked.
        fetched_.clear();
        auto stored = download("abfielder", c.format);
        if (!c.fetched) {
            ASSERT_FALSE(stored);
            EXPECT_EQ(stored.error().message(),
                      std::string("modpack error: this schematic has no format that can be "
                                  "converted to .") +
                          c.format);
            EXPECT_TRUE(fetched_.empty());
            continue;
        }
        ASSERT_TRUE(stored) << stored.error().message();
        EXPECT_EQ(fetched_, std::vector<std::string>{c.fetched}) << c.format;
    }
}

TEST_F(SchematicDownloadWork, ConvertsOntoAFreeNameAndRecordsIt) {
    auto first = download("abfielder", "nbt");
    ASSERT_TRUE(first) << first.error().message();
    // The name is the stem of the download, the format it came from and the requested extension:
    // "tower.litematic" becomes "tower-converted-from-litematic.nbt".
    EXPECT_EQ(*first, (folder() / "tower-converted-from-litematic.nbt").string());
    // A converted download reports the download first and then its conversion steps out of 100.
    // These numbers are pinned, and the cancelling test depends on the step at 50.
    EXPECT_EQ(calls_, (std::vector<Call>{{"downloading", 7, 7},
                                         {"converting", 0, 100},
                                         {"converting", 50, 100},
                                         {"converting", 90, 100},
                                         {"converting", 100, 100}}));

    // Offering litematic again makes the second name collide with the first, so the counter "-2"
    // is added and the first file is kept. This time the detail exists, so its title can be
    // checked too.
    detail_formats_ = std::vector<std::string>{"litematic"};
    auto second = download("abfielder", "nbt");
    ASSERT_TRUE(second) << second.error().message();
    EXPECT_EQ(*second, (folder() / "tower-converted-from-litematic-2.nbt").string());
    EXPECT_EQ(files(), (std::set<std::string>{"tower-converted-from-litematic.nbt",
                                              "tower-converted-from-litematic-2.nbt"}));

    const InstalledIndex read = read_installed_index(index());
    // No detail was available for this one, so the title comes from the stored file name, with the
    // extension dropped and the hyphens turned into spaces.
    const InstalledMetadata& plain = read.entries.at(*first);
    EXPECT_EQ(plain.provider, "abfielder");
    EXPECT_EQ(plain.project_id, "tower");
    EXPECT_EQ(plain.format, "nbt");
    EXPECT_EQ(plain.original_format, "litematic");
    EXPECT_EQ(plain.title, "tower converted from litematic");
    const InstalledMetadata& detailed = read.entries.at(*second);
    EXPECT_EQ(detailed.title, "Tiny Tower");
    EXPECT_EQ(detailed.description, "one block");
    // The same record is also filed under the bare file name, counter included.
    EXPECT_EQ(read.entries.at("tower-converted-from-litematic-2.nbt"), detailed);
}

TEST_F(SchematicDownloadWork, UnconvertedReplacesAFileOfItsName) {
    // Unlike a converted file, a direct download takes no counter: it overwrites the file that
    // already has its name.
    test_kit::write_file(folder() / "tower.schem", "old");
    auto stored = download("abfielder", "schem");
    ASSERT_TRUE(stored) << stored.error().message();
    EXPECT_EQ(*stored, (folder() / "tower.schem").string());
    EXPECT_EQ(test_kit::contents(folder() / "tower.schem"), stone_in("schem"));
    // No "converting" report appears, since the source already serves the requested format.
    EXPECT_EQ(calls_, (std::vector<Call>{{"downloading", 7, 7}}));
    const InstalledIndex read = read_installed_index(index());
    // The original format is recorded only when it differs from the stored one.
    EXPECT_EQ(read.entries.at(*stored).original_format, std::nullopt);
    EXPECT_EQ(files(), (std::set<std::string>{"tower.schem"}));
}

TEST_F(SchematicDownloadWork, DownloadedNamesStayInTheFolder) {
    // Replaces the fake from SetUp, so fetched_ and calls_ stay empty in this test.
    sources_.download_provider_schematic =
        [](const platform::Endpoints&, const std::string&, const std::string&,
           const std::string& format, const runtime::StopToken&,
           const SchematicPhaseReporter&) -> CoreResult<SchematicDownload> {
        return SchematicDownload{"../../House:1.SCHEM", stone_in(format)};
    };
    auto stored = download("abfielder", "schem");
    ASSERT_TRUE(stored) << stored.error().message();
    // From "../../House:1.SCHEM" the directories are dropped, ":" becomes "_" and the extension is
    // written in lower case. Without the first step the file would land outside the schematics
    // folder.
    EXPECT_EQ(*stored, (folder() / "House_1.schem").string());
}

TEST_F(SchematicDownloadWork, CancelledWhileConvertingLeavesNoFile) {
    // Stops at the middle report, after the download has finished and before the steps at 90 and
    // 100.
    cancel_at_ = 50;
    auto stored = download("abfielder", "nbt");
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().message(), "the operation was cancelled");
    // Shows that the empty listing below means an empty folder and not a missing one. The folder
    // may stay after a cancel; a file or an index entry may not.
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_TRUE(files().empty());
    EXPECT_FALSE(fs::exists(index()));
}

}  // namespace
}  // namespace vexora
