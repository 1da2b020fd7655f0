/*
 * Runs detect_pack_kind over files written to a temporary folder and compares the kind it reports,
 * or the text of its error. The table test covers what a name or an archive's entries decide; the
 * second test covers paths that are missing or hold no readable zip. The failures stay distinct:
 * an i/o error, an invalid zip, and a valid zip without a marker that counts.
 */
#include "vexora-core/modpack/pack_detect.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using fixture::file_entry;

// Compared as a whole with the error's message, so any change of its wording must be made here
// too.
const std::string kUnrecognized =
    "modpack error: unrecognized pack file (expected a packwiz, CurseForge, or Modrinth pack)";

TEST(PackDetect, KindsFromNamesAndMarkers) {
    test_kit::TempDir dir;
    // The first two differ only in the last field, which turns true when an unsup.toml is in the
    // archive along with a pack.toml, even in another folder. An unsup.toml alone is no pack.
    const DetectedPackFile packwiz{"packwiz", std::nullopt, false};
    const DetectedPackFile unsup{"packwiz", std::nullopt, true};
    const DetectedPackFile mrpack{"mrpack", "modrinth", false};
    const DetectedPackFile curseforge{"curseforge", "curseforge", false};
    struct Case {
        std::string file;
        std::optional<std::vector<fixture::Entry>> entries;  // none: the file is not written
        std::optional<DetectedPackFile> kind;                // none: unrecognised
    };
    // When several markers are present, pack.toml at any depth wins over modrinth.index.json, and
    // that wins over manifest.json. Marker names are case-sensitive, while the .mrpack extension
    // is not; a file named just ".mrpack" is judged by its entries. Entry paths are resolved
    // first: "./x/../manifest.json" counts as manifest.json, but "a/../../manifest.json" climbs
    // out of the root and is ignored, as are absolute paths and folders.
    const std::vector<Case> cases{
        {"pack.mrpack", std::nullopt, mrpack},  // by name alone: the file need not exist
        {"Pack.MrPack", std::nullopt, mrpack},
        {"my.pack.v2.MRPACK", std::nullopt, mrpack},
        {".mrpack", std::vector<fixture::Entry>{file_entry("manifest.json", "{}")}, curseforge},
        {"root.zip", std::vector<fixture::Entry>{file_entry("pack.toml", "")}, packwiz},
        {"deep.zip",
         std::vector<fixture::Entry>{file_entry("modrinth.index.json", "{}"),
                                     file_entry("overrides/sub/pack.toml", "")},
         packwiz},
        {"both.zip",
         std::vector<fixture::Entry>{file_entry("manifest.json", "{}"),
                                     file_entry("modrinth.index.json", "{}")},
         mrpack},
        {"unsup.zip",
         std::vector<fixture::Entry>{file_entry("a/pack.toml", ""), file_entry("b/unsup.toml", "")},
         unsup},
        {"only-unsup.zip", std::vector<fixture::Entry>{file_entry("unsup.toml", "")}, std::nullopt},
        {"capitals.zip", std::vector<fixture::Entry>{file_entry("PACK.TOML", "")}, std::nullopt},
        {"backslash.zip", std::vector<fixture::Entry>{file_entry("pack\\manifest.json", "{}")},
         curseforge},
        {"dot.zip", std::vector<fixture::Entry>{file_entry("./x/../manifest.json", "{}")},
         curseforge},
        {"above.zip",
         std::vector<fixture::Entry>{file_entry("../pack.toml", ""),
                                     file_entry("a/../../manifest.json", "")},
         std::nullopt},
        {"absolute.zip",
         std::vector<fixture::Entry>{file_entry("/pack.toml", ""),
                                     file_entry("C:/manifest.json", "")},
         std::nullopt},
        {"folder.zip", std::vector<fixture::Entry>{fixture::folder_entry("pack.toml/")},
         std::nullopt},
        {"empty.zip", std::vector<fixture::Entry>{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path() / c.file;
        // An empty list still writes a zip, one without entries; only a missing list leaves the
        // path without a file.
        if (c.entries) test_kit::write_file(file, fixture::zip_archive(*c.entries));
        auto detected = detect_pack_kind(file);
        if (c.kind) {
            ASSERT_TRUE(detected.has_value()) << c.file << ": " << detected.error().message();
            EXPECT_EQ(*detected, *c.kind) << c.file;
        } else {
            ASSERT_FALSE(detected.has_value()) << c.file;
            EXPECT_EQ(detected.error().message(), kUnrecognized) << c.file;
        }
    }
}

TEST(PackDetect, FilesThatAreNoArchive) {
    test_kit::TempDir dir;
    auto missing = detect_pack_kind(dir.path() / "missing.zip");
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().is(CoreError::Kind::Io));
    EXPECT_TRUE(missing.error().message().starts_with("i/o error on " +
                                                      (dir.path() / "missing.zip").string() + ": "))
        << missing.error().message();

    // The second file bears a marker's name but is plain text: markers count only as entries
    // inside an archive, so it fails like the empty and the truncated zip.
    const std::vector<std::pair<std::string, std::string>> broken{
        {"empty.zip", ""},
        {"pack.toml", "name = \"a plain pack.toml\"\n"},
        {"cut.zip", fixture::truncated_zip({file_entry("manifest.json", "{}")})},
    };
    for (const auto& [name, bytes] : broken) {
        test_kit::write_file(dir.path() / name, bytes);
        auto detected = detect_pack_kind(dir.path() / name);
        ASSERT_FALSE(detected.has_value()) << name;
        EXPECT_TRUE(detected.error().message().starts_with("modpack error: not a valid zip: "))
            << name << ": " << detected.error().message();
    }
}

}  // namespace
}  // namespace vexora
