// The pack preview's work against the fake platform, and the manual check's zip test.

#include "vexora-core/modpack/modpack_preview.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/modpack/manual_downloads.hpp"
#include "vexora-core/modpack/part_files.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// A plain struct and not a test fixture, so a test can build a new one for each case of a loop.
// The constructor throws because ASSERT cannot be used there. The server starts first, as the
// endpoints file holds its address.
struct PreviewWorld {
    fixture::FakePlatform fake;
    test_kit::TempDir dir;
    CoreContext core;
    std::vector<modplatform::PackProgress> seen;

    PreviewWorld() {
        if (!fake.start()) throw std::runtime_error("no port for the fake platform");
        core.data_dir = dir.path() / "data";
        fake.write_endpoints(core.data_dir);
    }
    // `stop_when` is looked at after each report.
    CoreResult<ModpackPreflight> preview(const PreviewRequest& request,
                                         const std::function<bool()>& stop_when) {
        // Each preview has its own stop source, so a stop asked for in one call does not carry
        // over to the next.
        runtime::StopSource stop;
        return preflight_modpack(core, platform::load_endpoints(core.data_dir), request,
                                 stop.get_token(), [&](const modplatform::PackProgress& p) {
                                     // The report is recorded before `stop_when` is asked, so a
                                     // condition can judge the current report through
                                     // `seen.back()`.
                                     seen.push_back(p);
                                     if (stop_when && stop_when()) stop.request_stop();
                                 });
    }
    // Folds a run of reports with the same message into one: download, download, optional gives
    // download, optional. A stage that came back later would be listed again, so the order is
    // checked too.
    std::vector<std::string> stages() const {
        std::vector<std::string> out;
        for (const auto& p : seen)
            if (out.empty() || out.back() != p.message) out.push_back(p.message);
        return out;
    }
};

// Adds what the fixture's function of the same name leaves at its default: the project's name and
// whether the file is manual only.
fixture::CfFile cf_file(std::int64_t project, std::int64_t file, std::string name, bool required,
                        bool manual_only) {
    fixture::CfFile f = fixture::cf_file(project, file, std::move(name), required);
    f.project_name = "Project " + std::to_string(project);
    f.manual_only = manual_only;
    return f;
}

// The three files cover the combinations that matter: 10:100 is optional and blocked, 11:110 is
// required and can be downloaded, so it is in neither list, and 12:120 is required and blocked.
// Ids are written as project:file, and the lists keep the pack's order.
TEST(ModpackPreview, CurseforgePreviewListsBlockedFilesAndCachesUnderTheFileId) {
    PreviewWorld world;
    fixture::CfPackSpec spec;
    spec.files = {cf_file(10, 100, "blocked-1.0.jar", false, true),
                  cf_file(11, 110, "lib.jar", true, false),
                  cf_file(12, 120, "hand.jar", true, true)};
    const std::string zip = fixture::build_curseforge_zip(spec);
    world.fake.serve_curseforge_files(spec.files);
    // Project 7 and file 70 differ, so a cache entry named after the project would not be found by
    // the last check.
    world.fake.serve_curseforge_pack(7, 70, zip);

    auto preview = world.preview({modplatform::Provider::Curseforge, "7", "70"}, nullptr);
    ASSERT_TRUE(preview) << preview.error().message();
    ASSERT_EQ(preview->optional.size(), 1u);
    EXPECT_EQ(preview->optional[0].id, "10:100");
    ASSERT_EQ(preview->blocked.size(), 2u);  // the optional blocked file is in both lists
    EXPECT_EQ(preview->blocked[0].id, "10:100");
    EXPECT_FALSE(preview->blocked[0].required);
    EXPECT_EQ(preview->blocked[1].id, "12:120");
    EXPECT_TRUE(preview->blocked[1].required);
    EXPECT_EQ(world.stages(),
              (std::vector<std::string>{"download", "optional", "blocked", "done"}));
    EXPECT_EQ(world.seen.back(), (modplatform::PackProgress{"done", 0, 0, 4}));
    EXPECT_EQ(test_kit::contents(modpack_cache_file(world.core.data_dir, "curseforge", "70")), zip);
}

// The stop is looked at in the download and after the store: a cancel in the download stores
// nothing, one that comes with the last bytes keeps the archive for the install.
TEST(ModpackPreview, CancelBeforeAndAfterTheStore) {
    struct Case {
        std::string name;
        std::function<bool(PreviewWorld&)> cancel;
        bool cached;
    };
    // The first condition stops at the second report, while the archive is still arriving. The
    // second waits for the report whose current count equals its total, and skips reports with a
    // total of 0, where 0 of 0 would look finished.
    const std::vector<Case> cases{
        {"in the download", [](PreviewWorld& w) { return w.seen.size() > 1; }, false},
        {"with the last bytes",
         [](PreviewWorld& w) {
             return w.seen.back().total != 0 && w.seen.back().current == w.seen.back().total;
         },
         true},
    };
    for (const Case& c : cases) {
        PreviewWorld world;
        fixture::MrpackSpec spec;
        // 256 KiB that deflate cannot shrink keep the archive large enough to arrive in several
        // blocks, so there is a report between the first and the last.
        spec.extra = {
            fixture::file_entry("overrides/big.bin", fixture::incompressible_bytes(256 * 1024))};
        spec.index_text =
            R"({"formatVersion":1,"game":"minecraft","versionId":"1","name":"P","files":[],)"
            R"("dependencies":{"minecraft":"1.20.1"}})";
        const std::string archive = fixture::build_mrpack(spec, world.fake.base());
        world.fake.serve_modrinth_pack("p", "v-1", archive);
        const fs::path cache = modpack_cache_file(world.core.data_dir, "modrinth", "v-1");

        // The project id is left empty: the version id alone is enough to find the pack and to
        // name its cache file.
        auto preview = world.preview({modplatform::Provider::Modrinth, "", "v-1"},
                                     [&] { return c.cancel(world); });
        ASSERT_FALSE(preview) << c.name;
        EXPECT_EQ(preview.error().message(), "the operation was cancelled") << c.name;
        // Only the second case leaves an archive in the cache, and neither leaves a part file
        // beside it.
        EXPECT_EQ(fs::exists(cache), c.cached) << c.name;
        EXPECT_FALSE(fs::exists(part_file_path(cache))) << c.name;
        // Even with the archive stored, the stop takes effect before the "optional" stage is
        // reported.
        EXPECT_EQ(world.stages(), std::vector<std::string>{"download"}) << c.name;
    }
}

// The archive is known only by its address here: its last segment names it.
TEST(ModpackPreview, AnArchiveThatCannotBeDownloadedIsNamed) {
    PreviewWorld world;
    world.fake.serve_modrinth_pack("p", "v-1", "unused");
    // Set after the pack is served, since both act on the same path. The version lookup still
    // answers, so only the archive's download fails.
    world.fake.fail("/files/packs/v-1.mrpack", fixture::Failure::NotFound);
    auto preview = world.preview({modplatform::Provider::Modrinth, "", "v-1"}, nullptr);
    ASSERT_FALSE(preview);
    EXPECT_EQ(preview.error().message(),
              "modpack error: v-1.mrpack: network error: download -> 404 Not Found");
    EXPECT_FALSE(fs::exists(modpack_cache_file(world.core.data_dir, "modrinth", "v-1")));
}

// The preview writes the cache only with bytes of the version's digest: a download that differs
// fails and leaves the checked copy an install made.
TEST(ModpackPreview, ADownloadThatDiffersFromItsDigestLeavesTheCache) {
    PreviewWorld world;
    fixture::MrpackSpec spec;
    spec.version_id = "v-1";
    const std::string archive = fixture::build_mrpack(spec, world.fake.base());
    world.fake.serve_modrinth_pack("p", "v-1", archive);
    const fs::path cache = modpack_cache_file(world.core.data_dir, "modrinth", "v-1");
    // Stands for the copy an earlier install left; the failed download must not replace or remove
    // it.
    test_kit::write_file(cache, archive);
    // The server answers 200 with other bytes, so the digest is the only thing that can reject
    // them.
    world.fake.fail("/files/packs/v-1.mrpack", fixture::Failure::WrongBytes);
    auto preview = world.preview({modplatform::Provider::Modrinth, "", "v-1"}, nullptr);
    ASSERT_FALSE(preview);
    EXPECT_EQ(preview.error().message(),
              "modpack error: v-1.mrpack: hash mismatch (corrupt download)");
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two binary
    // archives.
    EXPECT_TRUE(test_kit::contents(cache) == archive) << "the cache holds other bytes";
    EXPECT_FALSE(fs::exists(part_file_path(cache)));
}

// A path "ends in .zip or .jar" for the zip test: the last four characters, case ignored.
TEST(ModpackPreview, ManualCheckTakesTheZipTestFromThePathEnding) {
    // Each file holds the same web page, which is no zip, so the result depends on the path alone:
    // false means the zip test was made, true that it was skipped.
    test_kit::TempDir dir;
    fs::create_directories(dir.path() / "d.jar");
    const std::string page = "<html/>";
    for (const char* name : {"jar", "zip", "x.JAR", "x.Zip", "d.jar/notes", "x.jar.txt"})
        test_kit::write_file(dir.path() / name, page);
    const fs::path before = fs::current_path();
    // The working folder is changed so that bare names can be passed. "jar" and "zip" are then
    // whole paths of three characters, shorter than the ending looked for.
    fs::current_path(dir.path());
    struct Case {
        std::string path;
        bool ok;
    };
    // "x.JAR" ends in ".JAR" and is tested; "d.jar/notes" ends in "otes" and "x.jar.txt" in
    // ".txt", so a ".jar" earlier in the path does not count.
    const std::vector<Case> cases{{"jar", true},     {"zip", true},         {"x.JAR", false},
                                  {"x.Zip", false},  {"d.jar/notes", true}, {"x.jar.txt", true},
                                  {"./x.JAR", false}};
    for (const Case& c : cases)
        EXPECT_EQ(validate_manual_mod(c.path, std::nullopt), c.ok) << c.path;
    // The working folder belongs to the whole process, so it is put back for later tests, and
    // before `dir` is destroyed. The loop uses EXPECT, which does not return early, so a failed
    // case still gets here.
    fs::current_path(before);
}

}  // namespace
}  // namespace vexora
