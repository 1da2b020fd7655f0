/*
 * Runs the Temurin install end to end against an HTTP server in the test process that plays
 * Adoptium: the listing names a package, its link leads back to the same server, and the archive
 * is unpacked below the test's own jvm folder. Tests set the fake's archive and faults, start the
 * install, then compare the returned path or error text, the request counts and what lies on disk.
 * The listed size and checksum follow the current archive unless a test overrides them, so a fault
 * stays confined to the field that was changed.
 */
#include "java/temurin.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "fake_java.hpp"
#include "java/probe.hpp"
#include "java/temurin_release.hpp"
#include "mossbell/download/engine.hpp"
#include "test_archives/tar_archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/local_server.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;
using namespace java::testing;
using test_kit::incompressible;
using test_kit::jre_entries;
using test_kit::make_tar_gz;
using test_kit::sha256_hex;
using test_kit::tar_file;
using test_kit::tar_hardlink;
using test_kit::tar_symlink;

// Adoptium's assets listing and package download for any major, serving one archive.
class FakeAdoptium {
public:
    // Both routes are in place before the server starts. Their handlers run on the server's
    // threads and lock the mutex before they touch the shared members.
    FakeAdoptium() {
        server.http.Get(R"(/v3/assets/latest/(\d+)/hotspot)", [this](const auto& req, auto& res) {
            std::lock_guard lock(mutex_);
            // Counted before the status is looked at, so a refused listing counts as well.
            ++listings;
            majors.push_back(req.matches[1]);
            query = req.get_param_value("architecture") + " " + req.get_param_value("os") + " " +
                    req.get_param_value("image_type") + " " + req.get_param_value("vendor");
            if (listing_status != 200) {
                res.status = listing_status;
                return;
            }
            // The major asked for becomes part of the name: 21 gives "OpenJDK21U-jre.tar.gz",
            // which the expected error texts quote.
            const std::string name = "OpenJDK" + std::string(req.matches[1]) + "U-jre.tar.gz";
            // Size and checksum are worked out from the archive at each request, so a test that
            // swaps the archive gets a matching listing without further steps.
            res.set_content(
                R"([{"binary":{"architecture":")" + req.get_param_value("architecture") +
                    R"(","image_type":"jre","os":"linux","package":{"name":")" + name +
                    R"(","link":")" + server.url("/download/" + name) + R"(","size":)" +
                    std::to_string(listed_size.value_or(archive.size())) + R"(,"checksum":")" +
                    listed_sha256.value_or(sha256_hex(archive)) + R"("}},"release_name":"jdk-x"}])",
                "application/json");
        });
        server.http.Get(R"(/download/.*)", [this](const auto& req, auto& res) {
            std::lock_guard lock(mutex_);
            ++downloads;
            user_agent = req.get_header_value("User-Agent");
            if (trickle) {
                // The whole length announced, then 2 bytes every half second while the client
                // stays.
                auto bytes = std::make_shared<std::string>(archive);
                // The provider runs after the handler has returned and released the lock. It
                // therefore reads its own shared copy of the archive, and the count it raises is
                // atomic.
                res.set_content_provider(
                    bytes->size(), "application/gzip",
                    [this, bytes](std::size_t offset, std::size_t, auto& sink) {
                        const auto until =
                            std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
                        // The half second is slept in steps of 10 ms so that a client that hangs
                        // up is noticed soon and the server thread is freed.
                        while (sink.is_writable() && std::chrono::steady_clock::now() < until)
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        if (!sink.is_writable() || !sink.write(bytes->data() + offset, 2))
                            return false;
                        trickled += 2;
                        return true;
                    });
                return;
            }
            if (!cut) {
                res.set_content(archive, "application/gzip");
                return;
            }
            // The whole length announced, half of it sent, then the connection closes.
            auto bytes = std::make_shared<std::string>(archive);
            res.set_content_provider(bytes->size(), "application/gzip",
                                     [bytes](std::size_t offset, std::size_t, auto& sink) {
                                         // The offset is the number of bytes already sent. For an
                                         // archive of 1000 bytes the first call sends 500; the
                                         // second comes with offset 500 and returns false, which
                                         // ends the response short of its announced length.
                                         if (offset > 0) return false;
                                         sink.write(bytes->data(), bytes->size() / 2);
                                         return true;
                                     });
        });
        EXPECT_TRUE(server.start());
    }
    // Stopped before the members its handlers use go away.
    ~FakeAdoptium() { server.stop(); }

    TemurinSource source() const { return {server.base(), "linux", {"x64"}}; }

    // Set before an install starts; read by the server's threads.
    std::string archive;
    // While these two are unset, the listing tells the truth about the archive.
    std::optional<std::string> listed_sha256;
    std::optional<std::uint64_t> listed_size;
    int listing_status = 200;
    bool cut = false;
    bool trickle = false;

    int listings = 0;
    int downloads = 0;
    // Atomic because it is raised outside the mutex and polled by a test while the download is
    // still running.
    std::atomic<std::size_t> trickled = 0;  // bytes of trickled bodies sent
    std::string user_agent;                 // of the last download
    std::vector<std::string> majors;
    std::string query;
    test_kit::LocalServer server;

private:
    // Guards what the two handlers record. It is declared after the server and so destroyed before
    // it, which is why the destructor has to stop the server explicitly.
    std::mutex mutex_;
};

class TemurinInstall : public ::testing::Test {
protected:
    TempDir temp;
    // Its initializer reads temp, which must stay declared above it. The fixture creates neither
    // folder, so an install into a fresh fixture has to make both.
    fs::path jvm = temp.path() / "shared" / "jvm";
    FakeAdoptium adoptium;

    // The entries of the managed folder: a failed install leaves nothing half done there.
    std::vector<std::string> jvm_entries() const {
        std::vector<std::string> names;
        std::error_code error;
        // A missing jvm folder sets the error and ends the loop at once, so an absent folder and
        // an empty one both give an empty list.
        for (fs::directory_iterator it(jvm, error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            names.push_back(it->path().filename().string());
        }
        // Directory order is unspecified; sorting makes the lists comparable.
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(TemurinInstall, DownloadsUnpacksWithModesAndThenReuses) {
    adoptium.archive = make_tar_gz(jre_entries("jdk-21.0.5+11-jre", "21.0.5"));

    auto java = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_TRUE(java) << java.error();
    // The archive's own top folder is kept inside temurin-21.
    EXPECT_EQ(*java, jvm / "temurin-21" / "jdk-21.0.5+11-jre" / "bin" / "java");
    EXPECT_EQ(adoptium.query, "x64 linux jre eclipse");
    EXPECT_EQ(probe_java_version(*java), (JavaProbe{"21.0.5", 21}));
    // java needs its execute bits to be run at all, while the release file must come out without
    // any. Giving every entry the same mode would fail one of the two checks.
    EXPECT_EQ(fs::status(*java).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
    EXPECT_EQ(
        fs::status(java->parent_path().parent_path() / "release").permissions() & fs::perms::all,
        static_cast<fs::perms>(0644));

    // The second call finds the runtime on disk; the counts still at 1 show that not even the
    // listing was asked for again.
    auto again = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(*again, *java);
    EXPECT_EQ(adoptium.listings, 1);
    EXPECT_EQ(adoptium.downloads, 1);
    // The whole list is compared, so a temporary file or folder left beside temurin-21 would fail
    // here too.
    EXPECT_EQ(jvm_entries(), std::vector<std::string>{"temurin-21"});
}

TEST_F(TemurinInstall, SixteenIsServedBySeventeenAndAnyFolderOfTheMajorIsReused) {
    write_fake_java(jvm / "mojang-runtime", "16.0.2");
    adoptium.archive = make_tar_gz(jre_entries("jdk-17.0.13+11-jre", "17.0.13"));

    // The 16.0.2 already in place is not taken: the request for 16 becomes one for 17, both in the
    // search for a runtime to reuse and in the listing.
    auto java = install_temurin_runtime(jvm, 16, adoptium.source());
    ASSERT_TRUE(java) << java.error();
    EXPECT_EQ(*java, jvm / "temurin-17" / "jdk-17.0.13+11-jre" / "bin" / "java");
    EXPECT_EQ(adoptium.majors, std::vector<std::string>{"17"});

    // The folder's name plays no part in the reuse, only the version its Java reports. The listing
    // count stays at 1, from the install before.
    const fs::path other = write_fake_java(jvm / "placed-by-the-game-installer", "11.0.25");
    auto reused = install_temurin_runtime(jvm, 11, adoptium.source());
    ASSERT_TRUE(reused) << reused.error();
    EXPECT_EQ(*reused, other);
    EXPECT_EQ(adoptium.listings, 1);
}

TEST_F(TemurinInstall, AFolderWithoutAWorkingJavaIsReplacedWhole) {
    // The folder has the right name but no java in it, so it does not count as installed. Its old
    // files must go rather than mix with the new runtime.
    fs::create_directories(jvm / "temurin-21" / "old-jre" / "lib");
    write_text(jvm / "temurin-21" / "old-jre" / "lib" / "stale.jar", "x");
    adoptium.archive = make_tar_gz(jre_entries("jdk-21.0.5+11-jre", "21.0.5"));

    ASSERT_TRUE(install_temurin_runtime(jvm, 21, adoptium.source()));
    EXPECT_FALSE(fs::exists(jvm / "temurin-21" / "old-jre"));
    EXPECT_EQ(jvm_entries(), std::vector<std::string>{"temurin-21"});
}

TEST_F(TemurinInstall, APackageThatFailsItsChecksIsNeverUnpacked) {
    adoptium.archive = make_tar_gz(jre_entries("jdk-21.0.5+11-jre", "21.0.5"));
    // Without a working Java in temurin-21 an install is attempted, and keep.txt shows whether the
    // existing folder was touched before the new package had passed its checks.
    write_text(jvm / "temurin-21" / "keep.txt", "before");

    adoptium.listed_sha256 = std::string(64, 'a');
    auto bad_digest = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_FALSE(bad_digest);
    EXPECT_EQ(bad_digest.error(),
              "Temurin package OpenJDK21U-jre.tar.gz failed its SHA-256 check: "
              "Adoptium lists " +
                  std::string(64, 'a') + ", the download has " + sha256_hex(adoptium.archive));

    // The checksum is true again, so the size is the only fault left: the transfer completes, one
    // byte short of what the listing claims.
    adoptium.listed_sha256.reset();
    adoptium.listed_size = adoptium.archive.size() + 1;
    auto bad_size = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_FALSE(bad_size);
    EXPECT_EQ(bad_size.error(), "Temurin package OpenJDK21U-jre.tar.gz is " +
                                    std::to_string(adoptium.archive.size()) +
                                    " bytes, Adoptium lists " +
                                    std::to_string(adoptium.archive.size() + 1));

    EXPECT_EQ(jvm_entries(), std::vector<std::string>{"temurin-21"});
    EXPECT_TRUE(fs::exists(jvm / "temurin-21" / "keep.txt"));
}

// Real runtime archives are 40 to 50 MB: one of that size streams to a file and unpacks whole.
TEST_F(TemurinInstall, ARuntimeArchiveOfRealSizeInstalls) {
    // Random-like bytes, since gzip would shrink anything regular and the download would no longer
    // be of real size. 48u << 20 is 50331648 bytes, and the assertion below confirms that the
    // archive stays above it.
    const std::string modules = incompressible(48u << 20);
    auto entries = jre_entries("jdk-21.0.5+11-jre", "21.0.5");
    entries.push_back(tar_file("jdk-21.0.5+11-jre/lib/modules", modules));
    adoptium.archive = make_tar_gz(entries);
    ASSERT_GT(adoptium.archive.size(), 48u << 20);

    auto java = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_TRUE(java) << java.error();
    // The exact size shows that the end of the large file was written too.
    EXPECT_EQ(fs::file_size(jvm / "temurin-21" / "jdk-21.0.5+11-jre" / "lib" / "modules"),
              modules.size());
    EXPECT_EQ(probe_java_version(*java), (JavaProbe{"21.0.5", 21}));
    EXPECT_EQ(jvm_entries(), std::vector<std::string>{"temurin-21"});
}

TEST_F(TemurinInstall, ARealSizedArchiveThatFailsLeavesNoRuntimeAndNoFile) {
    auto entries = jre_entries("jdk-21.0.5+11-jre", "21.0.5");
    entries.push_back(tar_file("jdk-21.0.5+11-jre/lib/modules", incompressible(48u << 20)));
    // Built once, because the expected texts below need its checksum and size before the fake is
    // given it.
    const std::string archive = make_tar_gz(entries);
    const std::string link = adoptium.server.url("/download/OpenJDK21U-jre.tar.gz");
    // Only a broken transfer is asked for again, hence 3 requests for the cut body and 1 where the
    // bytes arrived but were refused. The last case lists (1u << 30) + 1 = 1073741825 bytes, one
    // above the limit, and is turned down before any request. Only the start of each error is
    // compared, as a transfer error goes on with details of its own.
    const struct {
        const char* name;
        std::function<void()> fault;
        std::string error;  // the start of the failure
        int downloads;      // requests for the archive
    } cases[] = {
        {"a wrong checksum", [&] { adoptium.listed_sha256 = std::string(64, 'b'); },
         "Temurin package OpenJDK21U-jre.tar.gz failed its SHA-256 check: Adoptium lists " +
             std::string(64, 'b') + ", the download has " + sha256_hex(archive),
         1},
        {"a body cut halfway, tried three times", [&] { adoptium.cut = true; },
         "GET " + link + ": ", 3},
        {"a body longer than listed", [&] { adoptium.listed_size = archive.size() - 1; },
         fmt::format("Temurin package OpenJDK21U-jre.tar.gz is more than {0} bytes, Adoptium "
                     "lists {0}",
                     archive.size() - 1),
         1},
        {"a listing beyond any runtime", [&] { adoptium.listed_size = (1u << 30) + 1; },
         "Temurin package OpenJDK21U-jre.tar.gz is listed at 1073741825 bytes, more than a "
         "runtime of 1073741824 bytes at most",
         0},
    };
    for (const auto& c : cases) {
        // Faults stay set on the shared fake, so each round first returns to an honest listing.
        // Without this the wrong checksum of the first case would still be in force in the later
        // ones.
        adoptium.archive = archive;
        adoptium.listed_sha256.reset();
        adoptium.listed_size.reset();
        adoptium.cut = false;
        adoptium.downloads = 0;
        c.fault();
        auto failed = install_temurin_runtime(jvm, 21, adoptium.source());
        ASSERT_FALSE(failed) << c.name;
        EXPECT_TRUE(failed.error().starts_with(c.error)) << c.name << ": " << failed.error();
        EXPECT_EQ(adoptium.downloads, c.downloads) << c.name;
        EXPECT_EQ(jvm_entries(), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(TemurinInstall, FailuresLeaveNoRuntimeBehind) {
    // The error quotes the full request, so this also pins the path and every query parameter.
    adoptium.listing_status = 404;
    auto missing = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Adoptium " + adoptium.server.base() +
                                   "/v3/assets/latest/21/hotspot?architecture=x64&image_type=jre"
                                   "&os=linux&vendor=eclipse -> 404 Not Found");

    adoptium.listing_status = 200;
    // Size and checksum match, so the package is unpacked; java then lies below seven nested
    // folders, deeper than the search for it goes.
    adoptium.archive = make_tar_gz({tar_file("jre/a/b/c/d/e/bin/java", "#!/bin/sh\n", 0755)});
    auto too_deep = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error(), "java executable not found after extraction");

    // The listing's checksum is computed from these very bytes, so they pass the checks and it is
    // the unpacking that refuses them.
    adoptium.archive = "not a gzip stream";
    adoptium.listed_sha256.reset();
    auto garbage = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_FALSE(garbage);
    EXPECT_TRUE(garbage.error().starts_with("invalid .tar.gz archive: ")) << garbage.error();

    EXPECT_EQ(jvm_entries(), std::vector<std::string>{});

    // The server would answer normally; the empty list of architectures alone causes the failure.
    auto no_arch = install_temurin_runtime(jvm, 21, {adoptium.server.base(), "linux", {}});
    ASSERT_FALSE(no_arch);
    EXPECT_EQ(no_arch.error(), "no Temurin build is made for this machine's architecture");
}

TEST_F(TemurinInstall, EntriesThatClimbOutOrAreAbsoluteAreSkipped) {
    auto entries = jre_entries("jre", "21.0.5");
    entries.push_back(tar_file("../../climbed.txt", "x"));
    // Up out of jre and then out of temurin-21, which would put the file directly into jvm.
    entries.push_back(tar_file("jre/../../sneaky.txt", "x"));
    entries.push_back(tar_file((temp.path() / "absolute.txt").string(), "x"));
    // Dots alone are no reason to skip an entry: this one resolves to jre/conf/kept.txt and never
    // leaves the folder.
    entries.push_back(tar_file("jre/./lib/../conf/kept.txt", "kept"));
    adoptium.archive = make_tar_gz(entries);

    auto java = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_TRUE(java) << java.error();
    EXPECT_TRUE(fs::exists(jvm / "temurin-21" / "jre" / "conf" / "kept.txt"));
    // Two steps up from jvm/temurin-21 is shared; the folder above it is looked at as well.
    EXPECT_FALSE(fs::exists(temp.path() / "climbed.txt"));
    EXPECT_FALSE(fs::exists(temp.path() / "shared" / "climbed.txt"));
    EXPECT_FALSE(fs::exists(jvm / "sneaky.txt"));
    EXPECT_FALSE(fs::exists(temp.path() / "absolute.txt"));
}

TEST_F(TemurinInstall, LinksThatLeadOutAreSkippedAndNothingIsWrittenThroughThem) {
    fs::create_directories(temp.path() / "outside");
    write_text(temp.path() / "secret.txt", "secret");
    auto entries = jre_entries("jre", "21.0.5");
    entries.push_back(tar_symlink("jre/legal/java.base", "../bin"));       // inside: kept
    entries.push_back(tar_hardlink("jre/bin/java-copy", "jre/bin/java"));  // inside: kept
    // Counted from jre, the four steps pass temurin-21, jvm and shared and end in temp, so this
    // would reach the real "outside" folder if the link were made.
    entries.push_back(tar_symlink("jre/up", "../../../../outside"));
    entries.push_back(tar_symlink("jre/abs", (temp.path() / "outside").string()));
    // Comes after the link of the same name, so it would land in "outside" if the link had been
    // kept.
    entries.push_back(tar_file("jre/up/written.txt", "x"));
    // Each harmless alone: "here" is jre itself, so "chain" is jre/../.. and leaves the folder.
    entries.push_back(tar_symlink("jre/here", "."));
    entries.push_back(tar_symlink("jre/chain", "here/../.."));
    entries.push_back(tar_file("jre/chain/through-chain.txt", "x"));
    // A hard link's target counts from the root of the archive, not from the link's own folder, so
    // three steps up from temurin-21 reach secret.txt.
    entries.push_back(tar_hardlink("jre/secret", "../../../secret.txt"));
    adoptium.archive = make_tar_gz(entries);

    auto java = install_temurin_runtime(jvm, 21, adoptium.source());
    ASSERT_TRUE(java) << java.error();
    const fs::path jre = jvm / "temurin-21" / "jre";
    EXPECT_TRUE(fs::is_symlink(jre / "legal" / "java.base"));
    // Looks through the kept link, which shows that it leads to jre/bin.
    EXPECT_TRUE(fs::is_regular_file(jre / "legal" / "java.base" / "java"));
    EXPECT_TRUE(fs::equivalent(jre / "bin" / "java-copy", jre / "bin" / "java"));
    // symlink_status does not follow links, so a link left behind is found even if its target does
    // not exist.
    for (const char* name : {"abs", "chain", "secret"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(jre / name))) << name;
    }
    // The skipped link's name became a plain folder for the file written below it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(jre / "up" / "written.txt")));
    EXPECT_TRUE(fs::is_empty(temp.path() / "outside"));
    // Followed on disk, here/../.. is jvm; worked out from the text alone it would be temurin-21.
    // The file must be in neither.
    EXPECT_FALSE(fs::exists(jvm / "through-chain.txt"));
    EXPECT_FALSE(fs::exists(jvm / "temurin-21" / "through-chain.txt"));
}

TEST_F(TemurinInstall, ConcurrentInstallsOfOneMajorDownloadOnce) {
    adoptium.archive = make_tar_gz(jre_entries("jre", "21.0.5"));
    std::vector<std::expected<fs::path, std::string>> results(4);
    std::vector<std::thread> threads;
    // The vector has its full size before the first thread starts, so the references stay valid
    // and each thread writes only to its own slot.
    for (auto& result : results) {
        threads.emplace_back([&] { result = install_temurin_runtime(jvm, 21, adoptium.source()); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) {
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, jvm / "temurin-21" / "jre" / "bin" / "java");
    }
    // One install downloads; the other three return the runtime it put in place.
    EXPECT_EQ(adoptium.downloads, 1);
}

// The entries of `folder` and below, as paths relative to it.
std::vector<std::string> files_below(const fs::path& folder) {
    std::vector<std::string> names;
    // This iterator throws if the folder is missing, so callers need it to exist. Subfolders are
    // listed as well as files.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    return names;
}

// The engine's stall rule, its time lowered through the client's options: 4 bytes a second is
// under its 100 and fails as a stall, asked again as one, where a rule of 1 byte a second would
// let the download go on for as long as the server likes. Nothing of it stays.
TEST_F(TemurinInstall, ADownloadUnderTheEnginesRateStallsAndIsAskedAgain) {
    adoptium.archive = make_tar_gz(jre_entries("jdk-21.0.5+11-jre", "21.0.5"));
    adoptium.trickle = true;
    // Starts from the options of the client in real use, so that the checks below pin its limits
    // and only the stall time differs in the test.
    platform::HttpClientOptions options = temurin_http_client().options();
    EXPECT_EQ(options.stall_speed, mossbell::kStallSpeed);
    EXPECT_EQ(options.stall_timeout, mossbell::kStallTime);
    EXPECT_EQ(options.total_timeout, std::chrono::milliseconds(0));
    options.stall_timeout = std::chrono::seconds(1);
    const fs::path folder = temp.path() / "fetched";
    fs::create_directories(folder);

    // Called directly rather than through an install, because this step takes the client to use.
    auto fetched = fetch_temurin_package(platform::HttpClient(std::move(options)),
                                         adoptium.source(), 21, folder / "jre.tar.gz");
    ASSERT_FALSE(fetched);
    const std::string link = adoptium.server.url("/download/OpenJDK21U-jre.tar.gz");
    EXPECT_TRUE(fetched.error().starts_with("GET " + link + ": ")) << fetched.error();
    EXPECT_NE(fetched.error().find("too slow"), std::string::npos) << fetched.error();
    // The first request and two repeats.
    EXPECT_EQ(adoptium.downloads, 3);
    EXPECT_EQ(adoptium.user_agent, "VexoraLauncher");
    // The target file must be gone as well, not left partly written.
    EXPECT_EQ(files_below(folder), std::vector<std::string>{});
}

// Each install ends on its own stop: the one that waits for the install of its major ends at
// once while that one trickles on, and the trickling one ends long before any stall; neither
// leaves a file.
TEST_F(TemurinInstall, AStopEndsTheDownloadAndTheWaitForItAtOnce) {
    using namespace std::chrono_literals;
    adoptium.archive = make_tar_gz(jre_entries("jdk-21.0.5+11-jre", "21.0.5"));
    adoptium.trickle = true;
    runtime::StopSource holder_stop;
    runtime::StopSource waiter_stop;
    std::expected<fs::path, std::string> first;
    std::thread holder([&] {
        first = install_temurin_runtime(jvm, 21, adoptium.source(), holder_stop.get_token());
    });
    while (adoptium.trickled < 4) std::this_thread::sleep_for(10ms);  // it holds the major's lock
    // A future can be waited on with a time limit, which join cannot, so an install that ignores
    // its stop fails the test with a message.
    std::promise<std::expected<fs::path, std::string>> waited;
    std::thread waiter([&] {
        waited.set_value(
            install_temurin_runtime(jvm, 21, adoptium.source(), waiter_stop.get_token()));
    });
    std::this_thread::sleep_for(200ms);  // in its wait
    const auto asked = std::chrono::steady_clock::now();
    waiter_stop.request_stop();
    auto waiting = waited.get_future();
    const bool waiter_ended = waiting.wait_for(5s) == std::future_status::ready;
    const auto waiter_took = std::chrono::steady_clock::now() - asked;
    // Taken once the waiter's wait is over. The loop then allows up to 200 times 10 ms, 2 seconds,
    // for the holder to send more, against half a second between its writes.
    const std::size_t trickled_then = adoptium.trickled;
    for (int i = 0; i < 200 && adoptium.trickled == trickled_then; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_GT(adoptium.trickled, trickled_then) << "the holder goes on downloading";

    const auto holder_asked = std::chrono::steady_clock::now();
    holder_stop.request_stop();
    // Both threads are joined before the first ASSERT below, since an ASSERT returns from the test
    // and destroying a thread that is still joinable terminates the process.
    holder.join();
    waiter.join();
    // Ending sooner than the stall time shows that the stop ended the download, not the stall
    // rule.
    EXPECT_LT(std::chrono::steady_clock::now() - holder_asked, mossbell::kStallTime);
    ASSERT_TRUE(waiter_ended) << "the waiting install did not end on its own stop";
    EXPECT_LT(waiter_took, 2s);
    const auto result = waiting.get();
    ASSERT_FALSE(result);
    // The two texts tell where each one was stopped: this install while waiting for the other, the
    // first in its download.
    EXPECT_EQ(result.error(), "the install of Temurin 21 was cancelled");
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error(), "the download of Temurin 21 was cancelled");
    // A stopped download is not asked for again, and the waiter never began one of its own.
    EXPECT_EQ(adoptium.downloads, 1);
    EXPECT_EQ(files_below(jvm), std::vector<std::string>{});
}

TEST(TemurinArchitectures, NamesThisMachineTheWayAdoptiumDoes) {
    EXPECT_EQ(temurin_architectures("x86_64"), std::vector<std::string>{"x64"});
    EXPECT_EQ(temurin_architectures("arm64"), std::vector<std::string>{"aarch64"});
    // An architecture without a Temurin name gives an empty list, the input for which the install
    // reports that no build is made.
    EXPECT_EQ(temurin_architectures("riscv64"), std::vector<std::string>{});
}

}  // namespace
}  // namespace java
