#include "vexora-core/modpack/preflight.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/modpack/tests/cf_test_clients.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test_kit::Answer;

struct PreflightWorld {
    fixture::FakePlatform fake;
    test_kit::TempDir dir;
    fs::path data = dir.path() / "data";
    testing::RecordingPacer pacer;
    modplatform::CurseforgeClient client;

    explicit PreflightWorld(std::string key = "key-1") {
        if (!fake.start()) throw std::runtime_error("no port for the fake platform");
        client = testing::curseforge_test_client(fake, data, pacer, std::move(key));
    }
    CoreResult<std::vector<PreflightFile>> blocked(const std::string& archive) {
        return preflight_curseforge_files(modplatform::provider_of_source("curseforge"),
                                          PackBytes::in_memory(archive), client);
    }
};

using fixture::cf_file;

OptionalMod cf_row(std::string id, std::string name) {
    OptionalMod row;
    row.id = std::move(id);
    row.name = std::move(name);
    row.optional = true;
    row.side = "both";
    row.category = "mods";
    return row;
}

// A manual-only file of the API as JSON: no downloadUrl.
std::string blocked_json(std::int64_t mod, std::int64_t id, const std::string& name,
                         const std::string& bytes) {
    return "{\"id\":" + std::to_string(id) + ",\"modId\":" + std::to_string(mod) +
           ",\"displayName\":\"" + name + "\",\"fileName\":\"" + name +
           "\",\"hashes\":[{\"value\":\"" + fixture::sha1_hex(bytes) + "\",\"algo\":1}]}";
}

TEST(Preflight, ModrinthPackListsItsOptionalFilesWithoutRequests) {
    PreflightWorld w;
    fixture::MrpackSpec spec;
    auto entry = [](std::string path, std::optional<std::string> client,
                    std::optional<std::string> server) {
        fixture::MrpackFile f;
        f.path = std::move(path);
        f.bytes = "x";
        f.client = std::move(client);
        f.server = std::move(server);
        return f;
    };
    spec.files = {entry("mods/required.jar", std::nullopt, std::nullopt),
                  entry("mods/sodium-fabric-0.5.8+mc1.20.4.jar", "optional", "unsupported"),
                  entry("resourcepacks/faithful.zip", "optional", "required"),
                  entry("mods/server-only.jar", "unsupported", "optional")};
    const std::string archive = fixture::build_mrpack(spec, w.fake.file_base());

    auto rows = preflight_mrpack_or_zip(modplatform::provider_of_source("modrinth"),
                                        PackBytes::in_memory(archive), w.client);
    ASSERT_TRUE(rows) << rows.error().message();
    OptionalMod sodium;
    sodium.id = "mods/sodium-fabric-0.5.8+mc1.20.4.jar";
    sodium.name = "Sodium";
    sodium.optional = true;
    sodium.side = "client";
    sodium.category = "mods";
    OptionalMod faithful = sodium;
    faithful.id = "resourcepacks/faithful.zip";
    faithful.name = "Faithful";
    faithful.side = "both";
    faithful.category = "resourcepacks";
    EXPECT_EQ(*rows, (std::vector<OptionalMod>{sodium, faithful}));

    auto blocked = preflight_curseforge_files(modplatform::provider_of_source("modrinth"),
                                              PackBytes::in_memory("not even a zip"), w.client);
    ASSERT_TRUE(blocked) << blocked.error().message();
    EXPECT_TRUE(blocked->empty());
    EXPECT_TRUE(w.fake.requests().empty());
}

TEST(Preflight, CurseforgeOptionalRowsWithTheirNameFallbacks) {
    PreflightWorld w;
    fixture::CfPackSpec spec;
    fixture::CfFile titled = cf_file(51, 5001, "alpha-1.0.jar", false);
    titled.project_name = "Alpha Mod";
    fixture::CfFile blank = cf_file(52, 5002, "beta-mod-1.2.jar", false);
    blank.project_name = " \t ";
    fixture::CfFile unknown = cf_file(53, 5003, "gamma.jar", false);
    spec.files = {cf_file(50, 5000, "required.jar"), titled, blank, unknown};
    w.fake.serve_curseforge_files(spec.files);
    w.fake.fail("/cf/v1/mods/53", fixture::Failure::NotFound);
    w.fake.fail("/cf/v1/mods/53/files/5003", fixture::Failure::NotFound);

    auto rows = preflight_mrpack_or_zip(modplatform::provider_of_source("curseforge"),
                                        PackBytes::in_memory(fixture::build_curseforge_zip(spec)),
                                        w.client);
    ASSERT_TRUE(rows) << rows.error().message();
    EXPECT_EQ(*rows, (std::vector<OptionalMod>{cf_row("51:5001", "Alpha Mod"),
                                               cf_row("52:5002", "Beta Mod"),
                                               cf_row("53:5003", "Mod 53")}));
    EXPECT_EQ(w.fake.count("/cf/v1/mods/50"), 0) << "no lookup for a required file";
}

TEST(Preflight, NothingOptionalMeansNoLookup) {
    PreflightWorld w;
    fixture::CfPackSpec spec;
    spec.files = {cf_file(50, 5000, "required.jar")};
    w.fake.serve_curseforge_files(spec.files);
    auto rows = preflight_mrpack_or_zip(modplatform::provider_of_source("curseforge"),
                                        PackBytes::in_memory(fixture::build_curseforge_zip(spec)),
                                        w.client);
    ASSERT_TRUE(rows) << rows.error().message();
    EXPECT_TRUE(rows->empty());
    EXPECT_TRUE(w.fake.requests().empty());
}

// Two blocked files, one required with a project page ending in "/", one optional whose project
// has no page; and a file that downloads normally.
struct BlockedPack {
    fixture::CfPackSpec spec;
    BlockedPack() {
        fixture::CfFile one = cf_file(61, 6001, "blocked-one.jar");
        one.manual_only = true;
        fixture::CfFile two = cf_file(62, 6002, "blocked-two.jar", false);
        two.manual_only = true;
        two.project_name = "Blocked Two";
        spec.files = {one, two, cf_file(63, 6003, "free.jar")};
    }
    void serve(fixture::FakePlatform& fake) const {
        fake.serve_curseforge_files(spec.files);
        for (const std::string prefix : {"/cf/v1", "/cfproxy/v1"}) {
            fake.server().answer(prefix + "/mods/61", Answer::json(R"({"data": {"id": 61,
                "name": "Blocked One", "links": {"websiteUrl": "https://site.test/mc-mods/one/"}}})"));
            fake.server().answer(prefix + "/mods/62",
                                 Answer::json(R"({"data": {"id": 62, "name": "Blocked Two"}})"));
        }
    }
    static PreflightFile one() {
        return {"61:6001",     "61",
                "6001",        "blocked-one.jar",
                "Blocked One", "https://site.test/mc-mods/one/download/6001",
                true,          fixture::sha1_hex("bytes of blocked-one.jar")};
    }
    static PreflightFile two(const std::string& web) {
        return {"62:6002",     "62",
                "6002",        "blocked-two.jar",
                "Blocked Two", web + "/projects/62/files/6002",
                false,         fixture::sha1_hex("bytes of blocked-two.jar")};
    }
};

TEST(Preflight, BlockedRowsWithBothPageForms) {
    PreflightWorld w;
    const BlockedPack pack;
    pack.serve(w.fake);

    auto rows = w.blocked(fixture::build_curseforge_zip(pack.spec));
    ASSERT_TRUE(rows) << rows.error().message();
    const std::string web = w.fake.curseforge_web();
    EXPECT_EQ(*rows, (std::vector<PreflightFile>{BlockedPack::one(), BlockedPack::two(web)}));

    const auto batch = w.fake.server().requests_to("/cf/v1/mods/files");
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0].method, "POST");
    EXPECT_EQ(batch[0].body, R"({"fileIds":[6001,6002,6003]})");
    EXPECT_EQ(batch[0].header("x-api-key"), "key-1");
    EXPECT_EQ(batch[0].header("Accept"), "application/json");
    EXPECT_EQ(w.fake.count("/cf/v1/mods/61/files/6001"), 0) << "no single lookup after a batch";

    // The batch answer went to the lookup cache that the installer's resolution reads.
    w.fake.clear_log();
    auto cached = modplatform::curseforge_resolve_file(w.client, "62", "6002");
    ASSERT_TRUE(cached) << cached.error().message();
    EXPECT_TRUE(cached->manual_only);
    EXPECT_TRUE(w.fake.requests().empty());
}

TEST(Preflight, BatchAnswersAndTheSingleLookupFallback) {
    const std::string only_one =
        "{\"data\": [" + blocked_json(61, 6001, "blocked-one.jar", "bytes of blocked-one.jar") +
        "]}";
    struct Case {
        std::string name;
        std::vector<Answer> batch;
        bool singles;                  // one lookup per file follows
        std::vector<std::string> ids;  // of the blocked rows
    };
    const std::vector<Case> cases = {
        {"429 five times",
         std::vector<Answer>(6, Answer::status_only(429)),
         true,
         {"61:6001", "62:6002"}},
        {"server error", {Answer::status_only(500)}, true, {"61:6001", "62:6002"}},
        {"empty data", {Answer::json(R"({"data": []})")}, true, {"61:6001", "62:6002"}},
        {"unreadable body", {Answer::json(R"({"files": []})")}, true, {"61:6001", "62:6002"}},
        {"partial answer", {Answer::json(only_one)}, false, {"61:6001"}},
    };
    for (const auto& c : cases) {
        PreflightWorld w;
        const BlockedPack pack;
        pack.serve(w.fake);
        w.fake.server().script("/cf/v1/mods/files", c.batch);

        auto rows = w.blocked(fixture::build_curseforge_zip(pack.spec));
        ASSERT_TRUE(rows) << c.name << ": " << rows.error().message();
        std::vector<std::string> ids;
        for (const auto& row : *rows) ids.push_back(row.id);
        EXPECT_EQ(ids, c.ids) << c.name;
        for (const auto& file : pack.spec.files) {
            const std::string single = "/cf/v1/mods/" + std::to_string(file.project_id) +
                                       "/files/" + std::to_string(file.file_id);
            EXPECT_EQ(w.fake.count(single), c.singles ? 1 : 0) << c.name << " " << single;
        }
        if (c.name == "429 five times") {
            EXPECT_EQ(w.fake.count("/cf/v1/mods/files"), 5);
            const auto waits = w.pacer.waits();
            ASSERT_GE(waits.size(), 5u);
            EXPECT_EQ(std::vector<milliseconds>(waits.begin(), waits.begin() + 5),
                      (std::vector<milliseconds>{milliseconds(600), milliseconds(1200),
                                                 milliseconds(1800), milliseconds(2400),
                                                 milliseconds(3000)}));
        }
    }
}

TEST(Preflight, RetryAfterGivesTheWait) {
    PreflightWorld w;
    const BlockedPack pack;
    pack.serve(w.fake);
    Answer busy = Answer::status_only(429);
    busy.headers.emplace_back("Retry-After", "2");
    const std::string all = "{\"data\": [" +
                            blocked_json(61, 6001, "blocked-one.jar", "bytes of blocked-one.jar") +
                            "]}";
    w.fake.server().script("/cf/v1/mods/files", {busy, Answer::json(all)});

    auto rows = w.blocked(fixture::build_curseforge_zip(pack.spec));
    ASSERT_TRUE(rows) << rows.error().message();
    EXPECT_EQ(rows->size(), 1u);
    ASSERT_FALSE(w.pacer.waits().empty());
    EXPECT_EQ(w.pacer.waits().front(), milliseconds(2000));
}

TEST(Preflight, TheKeylessProxyGetsNoKeyHeader) {
    PreflightWorld w("  ");
    const BlockedPack pack;
    pack.serve(w.fake);
    fixture::CfPackSpec spec = pack.spec;
    spec.files.push_back(cf_file(64, 6004, "optional.jar", false));
    w.fake.serve_curseforge_files(spec.files);
    const std::string archive = fixture::build_curseforge_zip(spec);

    auto rows = w.blocked(archive);
    ASSERT_TRUE(rows) << rows.error().message();
    EXPECT_EQ(rows->size(), 2u);
    ASSERT_TRUE(preflight_mrpack_or_zip(modplatform::provider_of_source("curseforge"),
                                        PackBytes::in_memory(archive), w.client));
    const auto seen = w.fake.requests();
    ASSERT_FALSE(seen.empty());
    for (const auto& request : seen) {
        EXPECT_EQ(request.path.rfind("/cfproxy/v1/", 0), 0u) << request.path;
        EXPECT_EQ(request.header("x-api-key"), std::nullopt) << request.path;
    }
}

TEST(Preflight, PackFaults) {
    fixture::MrpackSpec no_index;
    no_index.with_index = false;
    no_index.extra = {fixture::file_entry("overrides/a.txt", "x")};
    fixture::MrpackSpec bad_index;
    bad_index.index_text = R"({"files": [{}]})";
    fixture::CfPackSpec bad_manifest;
    bad_manifest.manifest_text = "[\"only a name\"]";
    fixture::CfPackSpec no_manifest;
    no_manifest.with_manifest = false;
    no_manifest.extra = {fixture::file_entry("overrides/a.txt", "x")};
    struct Case {
        std::string kind;
        std::string archive;
        std::string message;
    };
    PreflightWorld w;
    const std::vector<Case> cases = {
        {"modrinth", "not a zip", "modpack error: open modpack archive: "},
        {"curseforge", "not a zip", "modpack error: open modpack archive: "},
        {"modrinth", fixture::build_mrpack(no_index, w.fake.file_base()),
         "modpack error: modpack is missing modrinth.index.json"},
        {"modrinth", fixture::build_mrpack(bad_index, w.fake.file_base()),
         "modpack error: parse modrinth.index.json: missing field `path`"},
        {"curseforge", fixture::build_curseforge_zip(no_manifest),
         "modpack error: modpack is missing manifest.json"},
        {"curseforge", fixture::build_curseforge_zip(bad_manifest),
         "modpack error: parse manifest.json: invalid length 1, expected struct CfManifest with 4 "
         "elements at line 1 column "},
    };
    for (const auto& c : cases) {
        auto rows = preflight_mrpack_or_zip(modplatform::provider_of_source(c.kind),
                                            PackBytes::in_memory(c.archive), w.client);
        ASSERT_FALSE(rows) << c.message;
        EXPECT_EQ(rows.error().message().rfind(c.message, 0), 0u)
            << rows.error().message() << ", expected " << c.message;
        if (c.kind != "curseforge") continue;
        auto blocked = w.blocked(c.archive);
        ASSERT_FALSE(blocked) << c.message;
        EXPECT_EQ(blocked.error().message().rfind(c.message, 0), 0u) << blocked.error().message();
    }
    EXPECT_TRUE(w.fake.requests().empty());
}

TEST(Preflight, NoFilesNoRequest) {
    PreflightWorld w;
    auto rows = w.blocked(fixture::build_curseforge_zip(fixture::CfPackSpec{}));
    ASSERT_TRUE(rows) << rows.error().message();
    EXPECT_TRUE(rows->empty());
    EXPECT_TRUE(w.fake.requests().empty());
}

}  // namespace
}  // namespace vexora
