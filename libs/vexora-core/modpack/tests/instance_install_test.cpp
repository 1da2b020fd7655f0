/*
 * Installs packs into one instance, "demo", against a local fake of Modrinth and CurseForge, and
 * checks what is downloaded, what stays in the modpack cache and which error comes back. SetUp()
 * stores the instance and serves version v1; a test then changes the served bytes, the cache or
 * the instance record, calls install() and looks at the request log, the collected progress and
 * the files on disk. install() starts a new progress list, while the request log runs on until
 * clear_log(), so a test that counts a later install's downloads clears it first. The error naming
 * test needs none of this and calls pack_archive_error() directly.
 */
#include "vexora-core/modpack/instance_install.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"
#include "test_kit/stopped.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// The project id is fixed to the one serve_version() serves, so tests differ in the version id
// alone.
PackSource modrinth_pack(std::string version) {
    return PackSource{PackSource::Modrinth{"proj", std::move(version)}};
}

class InstanceInstall : public testing::TempHome {
protected:
    // The endpoints file has to be in data_ before the first install(), which loads it from there
    // to point the clients at the fake. v1 is both recorded by the instance and served, so
    // installing it succeeds without further setup.
    void SetUp() override {
        TempHome::SetUp();
        ASSERT_TRUE(fake.start());
        fake.write_endpoints(data_);
        core.data_dir = data_;
        store("demo", modrinth_pack("v1"));
        archive = serve_version("v1", "alpha");
    }

    // gtest's ASSERT_ macros return from the function without a value, so this helper has to stay
    // void.
    void store(const std::string& id, PackSource pack) {
        Instance i;
        i.id = id;
        i.name = id;
        i.minecraft_version = "1.21.1";
        i.pack = std::move(pack);
        i.created_at = {1700000000, 0};
        ASSERT_TRUE(create_instance(data_, i));
    }

    // A catalog version whose pack holds one mod with the given bytes.
    std::string serve_version(const std::string& version, const std::string& bytes) {
        // The mod is served at /files/mods/a.jar whatever the version, so serving v2 with "beta"
        // also changes what v1's index points to. The returned archive is byte for byte what the
        // pack's own path answers, which lets tests compare it with the cached copy.
        fixture::MrpackSpec spec;
        spec.version_id = version;
        fixture::MrpackFile file;
        file.path = "mods/a.jar";
        file.bytes = bytes;
        spec.files.push_back(file);
        fake.serve_mrpack(spec);
        std::string built = fixture::build_mrpack(spec, fake.file_base());
        fake.serve_modrinth_pack("proj", version, built);
        return built;
    }

    fs::path cache(const std::string& kind, const std::string& id) const {
        return modpack_cache_file(data_, kind, id);
    }

    // The pack to install is an argument, separate from the one the instance record names, so a
    // test that moves demo to another pack changes the record with modify_instance() first.
    CoreResult<InstalledPackInfo> install(PackSource pack, runtime::StopToken cancel = {}) {
        progress.clear();
        const platform::Endpoints endpoints = platform::load_endpoints(data_);
        const ModpackInstallRequest request{data_, "demo", std::move(pack), {}, 4};
        return install_instance_modpack(
            request, modrinth_client(data_, endpoints), curseforge_client(core, endpoints), cancel,
            [&](const modplatform::PackProgress& p) { progress.push_back(p); });
    }

    // What the modpack cache folder holds, part files included.
    std::vector<std::string> cache_entries() const {
        std::vector<std::string> names;
        // With an error code, a missing folder yields the end iterator, so a cache that was never
        // created gives an empty list instead of an exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(modpack_cache_dir(data_), ec))
            names.push_back(e.path().filename().string());
        return names;
    }

    // Matches the exact progress text, and speaks for the latest install() only, because that call
    // empties the list first.
    bool reported_download() const {
        return std::ranges::any_of(
            progress, [](const auto& p) { return p.message == "Downloading modpack"; });
    }

    fixture::FakePlatform fake;
    CoreContext core;
    std::string archive;
    std::vector<modplatform::PackProgress> progress;
};

TEST_F(InstanceInstall, CachedArchiveIsReusedWhileAnInstanceRecordsIt) {
    auto first = install(modrinth_pack("v1"));
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->version, "v1");
    // front() on an empty vector is undefined, so an empty list has to end the test here.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), (modplatform::PackProgress{"Downloading modpack", 0, 0, 0}));
    EXPECT_EQ(fake.count("/files/packs/v1.mrpack"), 1);
    EXPECT_EQ(test_kit::contents(cache("modrinth", "v1")), archive);

    // Forget the first download, so that a count of 0 below speaks for the second install alone.
    fake.clear_log();
    auto again = install(modrinth_pack("v1"));
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(fake.count("/files/packs/v1.mrpack"), 0);
    EXPECT_FALSE(reported_download());

    // Once the instance moved on, the archive no instance records is deleted.
    serve_version("v2", "beta");
    // The record moves to v2 before the install: from then on no instance names v1, which is what
    // makes its cached archive removable.
    ASSERT_TRUE(modify_instance(data_, "demo", [](Instance& i) { i.pack = modrinth_pack("v2"); }));
    ASSERT_TRUE(install(modrinth_pack("v2")));
    EXPECT_FALSE(fs::exists(cache("modrinth", "v1")));
    EXPECT_TRUE(fs::exists(cache("modrinth", "v2")));
    EXPECT_EQ(test_kit::contents(data_ / "instances" / "demo" / "minecraft" / "mods" / "a.jar"),
              "beta");
}

TEST_F(InstanceInstall, ACacheThatCannotBeWrittenCostsOnlyTheCopy) {
    // A file where the cache folder belongs: no copy can be kept, the install still happens.
    test_kit::write_file(modpack_cache_dir(data_), "not a folder");
    // This folder starts empty and serves as TMPDIR during the install, so a leftover copy of the
    // archive would show up in it. env is declared after tmp and is therefore destroyed before it.
    test_kit::TempDir tmp;
    test_kit::ScopedEnv env;
    env.set("TMPDIR", tmp.path().string());
    auto installed = install(modrinth_pack("v1"));
    ASSERT_TRUE(installed) << installed.error().message();
    EXPECT_EQ(test_kit::contents(data_ / "instances" / "demo" / "minecraft" / "mods" / "a.jar"),
              "alpha");
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "the archive's temporary copy is gone";
}

TEST_F(InstanceInstall, EmptyOrDamagedCacheFileIsFetchedAgain) {
    for (const std::string cached : {"", "damaged bytes"}) {
        SCOPED_TRACE(cached.empty() ? "empty" : "damaged");
        // Each pass overwrites the cache file; in the second pass that is the good archive the
        // first one left there.
        test_kit::write_file(cache("modrinth", "v1"), cached);
        fake.clear_log();
        auto installed = install(modrinth_pack("v1"));
        ASSERT_TRUE(installed) << installed.error().message();
        EXPECT_EQ(fake.count("/files/packs/v1.mrpack"), 1);
        EXPECT_TRUE(reported_download());
        EXPECT_EQ(test_kit::contents(cache("modrinth", "v1")), archive);
    }
}

// Another archive put under the cache's name as soon as the install opens the checked one: the
// install reads what it checked, never the file that took the name.
TEST_F(InstanceInstall, ACacheFileSwappedAfterItsCheckIsNeverUnpacked) {
    // Both archives share the version id and the mod and differ only in their overrides. Which of
    // big.bin and unchecked.txt reaches the game folder therefore tells which archive was
    // unpacked.
    const auto pack = [&](std::vector<fixture::Entry> extra) {
        fixture::MrpackSpec spec;
        spec.version_id = "v1";
        fixture::MrpackFile file;
        file.path = "mods/a.jar";
        file.bytes = "alpha";
        spec.files.push_back(file);
        spec.extra = std::move(extra);
        return fixture::build_mrpack(spec, fake.file_base());
    };
    // Large enough that its check outlasts the swap.
    const std::string checked =
        pack({fixture::file_entry("overrides/big.bin", fixture::incompressible_bytes(8 << 20))});
    // Takes the place of the archive SetUp() served for v1, and brings its own hashes along.
    fake.serve_modrinth_pack("proj", "v1", checked);
    // This install only fills the cache with the checked archive; the one under test comes further
    // down.
    ASSERT_TRUE(install(modrinth_pack("v1")));
    ASSERT_EQ(test_kit::contents(cache("modrinth", "v1")), checked);
    // The replacement lies in data_, the folder the cache path is derived from, because rename()
    // works only within one file system.
    const fs::path swapped = data_ / "swapped.mrpack";
    test_kit::write_file(swapped, pack({fixture::file_entry("overrides/unchecked.txt", "x")}));

    // The watch is set after the contents() call above, which opens the cache file as well. Set
    // earlier, it would report that open, and the swap would come before the install.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, cache("modrinth", "v1").c_str(), IN_OPEN), 0);
    bool renamed = false;
    std::thread swapper([&] {
        pollfd ready{watch, POLLIN, 0};
        // The limit of 60 seconds lets the thread end even when the cache file is never opened;
        // join() would otherwise wait forever. renamed then stays false and the test says why.
        if (::poll(&ready, 1, 60'000) != 1) return;
        // rename() puts another file behind the name in one step, while a descriptor that is
        // already open keeps reading the old file. An install that opened the path again after its
        // check would get the swapped archive.
        renamed = std::rename(swapped.c_str(), cache("modrinth", "v1").c_str()) == 0;
    });
    auto installed = install(modrinth_pack("v1"));
    // renamed is a plain bool, so it may be read only after the join. The join also comes before
    // the assertions, since leaving the test with a joinable thread would terminate the program.
    swapper.join();
    ::close(watch);
    ASSERT_TRUE(renamed) << "the cache file was never opened";
    ASSERT_TRUE(installed) << installed.error().message();
    const fs::path game = data_ / "instances" / "demo" / "minecraft";
    EXPECT_FALSE(fs::exists(game / "unchecked.txt")) << "the swapped archive was unpacked";
    EXPECT_TRUE(fs::exists(game / "big.bin"));
}

TEST_F(InstanceInstall, AFailedOrCorruptArchiveIsNamedByItsFileAndNotCached) {
    const struct {
        fixture::Failure failure;
        std::string message;
    } cases[] = {
        {fixture::Failure::NotFound,
         "modpack error: v1.mrpack: network error: download -> 404 Not Found"},
        {fixture::Failure::WrongBytes,
         "modpack error: v1.mrpack: hash mismatch (corrupt download)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The version answer still carries the real archive's hashes, so WrongBytes downloads
        // normally and fails at the hash check, while NotFound fails in the download itself.
        fake.fail("/files/packs/v1.mrpack", c.failure);
        auto installed = install(modrinth_pack("v1"));
        ASSERT_FALSE(installed);
        EXPECT_EQ(installed.error().message(), c.message);
        EXPECT_EQ(cache_entries(), std::vector<std::string>{}) << "no cache or part file";
        EXPECT_FALSE(fs::exists(data_ / "instances" / "demo" / "packwiz.json"));
    }
}

// A platform file name wins when there is one. Otherwise the last non-empty path segment of the
// address is used, without query and fragment and with its escapes kept:
// "Pack%201.0.mrpack?token=x#top" gives "Pack%201.0.mrpack", and "files/pack.zip/" gives
// "pack.zip". An address without a path is shown whole, and an empty one leaves the name empty.
TEST(PackArchiveError, NamesTheFileByThePlatformsNameElseTheAddress) {
    const modplatform::PackwizError missing =
        modplatform::PackwizError::network("download -> 404 Not Found");
    const struct {
        std::string filename, url, message;
    } cases[] = {
        {"Pack 1.0.mrpack", "https://cdn.example/data/p/versions/v/other.mrpack",
         "modpack error: Pack 1.0.mrpack: network error: download -> 404 Not Found"},
        {"", "https://cdn.example/data/p/versions/v/Pack%201.0.mrpack?token=x#top",
         "modpack error: Pack%201.0.mrpack: network error: download -> 404 Not Found"},
        {"", "https://cdn.example/files/pack.zip/",
         "modpack error: pack.zip: network error: download -> 404 Not Found"},
        {"", "https://cdn.example",
         "modpack error: https://cdn.example: network error: download -> 404 Not Found"},
        {"", "", "modpack error: : network error: download -> 404 Not Found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pack_archive_error(c.filename, c.url, missing).message(), c.message) << c.url;
    // Cancelling is no fault of the archive, so that message stays bare, without the file name or
    // the "modpack error" prefix.
    EXPECT_EQ(pack_archive_error("a.mrpack", "u", modplatform::PackwizError::cancelled()).message(),
              "the operation was cancelled");
}

TEST_F(InstanceInstall, CancelledDownloadLeavesNoCacheFile) {
    // Slow would deliver the correct archive after its delay, so the stop token is the only reason
    // for this install to fail.
    fake.fail("/files/packs/v1.mrpack", fixture::Failure::Slow, archive);
    auto installed = install(modrinth_pack("v1"), test_kit::stopped_token());
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().message(), "the operation was cancelled");
    EXPECT_EQ(cache_entries(), std::vector<std::string>{}) << "no cache or part file";
}

TEST_F(InstanceInstall, FailedInstallKeepsTheArchiveForTheNextAttempt) {
    // The archive lacks its index but is served with matching hashes, so it passes the download
    // check and fails only when the pack is read. That is why it may stay in the cache, and why
    // the second attempt fails without a request.
    fixture::MrpackSpec broken;
    broken.with_index = false;
    archive = fixture::build_mrpack(broken, fake.file_base());
    fake.serve_modrinth_pack("proj", "v1", archive);
    auto first = install(modrinth_pack("v1"));
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().message(), "modpack error: modpack is missing modrinth.index.json");
    EXPECT_EQ(test_kit::contents(cache("modrinth", "v1")), archive);

    fake.clear_log();
    auto second = install(modrinth_pack("v1"));
    ASSERT_FALSE(second);
    EXPECT_EQ(fake.count("/files/packs/v1.mrpack"), 0);
    EXPECT_FALSE(reported_download());
}

TEST_F(InstanceInstall, PackwizAndNoneAreRefusedWithoutARequest) {
    // SetUp() is followed by a clean log, so the check for no requests at the end covers exactly
    // the two refused installs.
    fake.clear_log();
    for (const PackSource& pack :
         {PackSource{}, PackSource{PackSource::Packwiz{fake.base() + "/pack.toml", false}}}) {
        auto installed = install(pack);
        ASSERT_FALSE(installed);
        EXPECT_EQ(installed.error().message(),
                  "modpack error: This instance has no downloadable modpack");
    }
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_TRUE(progress.empty());
}

TEST_F(InstanceInstall, CurseforgePackIsLabelledByItsFileId) {
    fixture::CfPackSpec spec;
    const std::string zip = fixture::build_curseforge_zip(spec);
    fake.serve_curseforge_pack(123, 4567, zip);
    const PackSource pack{PackSource::Curseforge{"123", "4567"}};
    // The record names the CurseForge file before the install, so that the archive cached for 4567
    // is one an instance records.
    ASSERT_TRUE(modify_instance(data_, "demo", [&](Instance& i) { i.pack = pack; }));
    auto installed = install(pack);
    ASSERT_TRUE(installed) << installed.error().message();
    // The file id serves twice: as the installed version and as the name under which the archive
    // is cached.
    EXPECT_EQ(installed->version, "4567");
    EXPECT_EQ(installed->loader, LoaderKind::Forge);
    EXPECT_EQ(test_kit::contents(cache("curseforge", "4567")), zip);
}

}  // namespace
}  // namespace vexora
