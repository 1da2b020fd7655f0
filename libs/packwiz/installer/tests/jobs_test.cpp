/*
 * Tests the single steps of an install one by one: deciding whether a file must be fetched,
 * downloading a file, reading a metafile, checking a digest, and the parallel runners over the
 * first three. Downloads and metafiles come from scripted local servers, which count requests and
 * can fail, stall or never end a body. Results are read from the returned outcomes, from the
 * folder listing, where a leftover part file would show, and from the recorded pauses between
 * attempts. The stop source and the list of pauses are shared by all downloads of one test, so a
 * requested stop also holds for the calls after it.
 */
#include "packwiz/installer/jobs.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modplatform/client/hash_hex.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scripted_server.hpp"

namespace packwiz {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_kit::Answer;

// Raises only the letters a to f, which is enough for a hex digest: "3f9a" becomes "3F9A".
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Whatever the folder holds, names only: a leftover part file shows up here.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    // With an error code the iterator over a folder that cannot be opened is simply empty instead
    // of throwing, so a folder that is missing gives an empty list.
    std::error_code code;
    // Folders are listed as well as files, so a test can also see that a folder was created or
    // left behind.
    for (const auto& entry : fs::recursive_directory_iterator(folder, code))
        names.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no set order; sorting allows a comparison with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Left at its default, the hash is empty, and such a file is downloaded without a check unless
// digests are required.
PlannedFile planned(std::string path, std::string url, std::string hash = {},
                    std::string format = "sha256", bool preserve = false) {
    PlannedFile f;
    f.path = std::move(path);
    f.url = std::move(url);
    f.hash = std::move(hash);
    f.hash_format = std::move(format);
    f.preserve = preserve;
    return f;
}

TEST(JobCheckExisting, DecidesFromDiskPreserveForceAndTheRecordedHash) {
    test_kit::TempDir game;
    test_kit::write_file(game.path() / "config" / "a.cfg", "x");
    // The records cover the three cases that matter: file and record both there, a record whose
    // file is gone, and a record without a hash. new.cfg is the reverse, a file without a record.
    Manifest previous;
    previous.files["config/a.cfg"] = {"abc", "sha256"};
    previous.files["config/gone.cfg"] = {"abc", "sha256"};
    previous.files["config/empty.cfg"] = {"", "sha256"};
    test_kit::write_file(game.path() / "config" / "empty.cfg", "x");
    test_kit::write_file(game.path() / "config" / "new.cfg", "x");

    struct Case {
        std::string path, hash;
        bool preserve, force, needed;
    };
    const Case cases[] = {
        {"config/a.cfg", "abc", false, false, false},  // recorded with the same hash
        {"config/a.cfg", "ABC", false, false, true},   // compared byte for byte
        {"config/a.cfg", "abd", false, false, true},
        {"config/a.cfg", "abc", false, true, true},     // force
        {"config/a.cfg", "zzz", true, true, false},     // preserved and present, force or not
        {"config/gone.cfg", "abc", true, false, true},  // missing, preserved or not
        {"config/gone.cfg", "abc", false, false, true},
        {"config/empty.cfg", "", false, false, true},   // an empty hash never matches
        {"config/new.cfg", "abc", false, false, true},  // no record
        {"../outside.cfg", "abc", true, false, true},   // not looked at; the download refuses it
    };
    // The decision rests on the record and not on the file's bytes: a.cfg holds "x", whose digest
    // is not "abc", and still counts as current. So a file the user edited is left alone until the
    // pack's own hash changes.
    for (const auto& c : cases) {
        EXPECT_EQ(job_check_existing(planned(c.path, "", c.hash, "sha256", c.preserve), game.path(),
                                     previous, c.force),
                  c.needed)
            << c.path << " hash " << c.hash << " preserve " << c.preserve << " force " << c.force;
    }
    // A dangling link cannot be read, so it counts as missing even when preserved.
    fs::create_symlink(game.path() / "nowhere", game.path() / "config" / "link.cfg");
    EXPECT_TRUE(job_check_existing(planned("config/link.cfg", "", "", "sha256", true), game.path(),
                                   Manifest{}, false));
}

// Twelve files over four workers, so each worker has to take several. Only the files with an even
// number exist.
TEST(CheckExistingParallel, EveryFileIsChecked) {
    test_kit::TempDir game;
    std::vector<PlannedFile> files;
    for (int i = 0; i < 12; ++i) {
        files.push_back(planned("f" + std::to_string(i), "", "h"));
        if (i % 2 == 0) test_kit::write_file(game.path() / files.back().path, "x");
    }
    InstallRequest request;
    request.game_dir = game.path();
    Manifest previous;
    // All files have a matching record, so only presence on disk decides.
    for (const auto& f : files) previous.files[f.path] = {"h", "sha256"};
    // The answers must stand in the order of the files, whichever worker finishes first: f0 is not
    // needed, f1 is, and so on.
    auto needed = check_existing_parallel(files, 4, CheckContext{request, previous, false});
    ASSERT_TRUE(needed);
    std::vector<bool> expected;
    for (int i = 0; i < 12; ++i) expected.push_back(i % 2 != 0);
    EXPECT_EQ(*needed, expected);
}

// A download context over one fake server, recording the pauses between attempts.
struct DownloadFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // An http address makes this a web pack, for which local files are refused. A test that
        // needs a pack on disk changes it.
        request.pack_url = server.base() + "/p/pack.toml";
        request.game_dir = game.path();
    }
    // Runs one file through job_download_file as index 0 of a one-entry list. The pause callback
    // only notes the length and returns, so the retry tests do not wait. pauses is not cleared
    // between calls and gathers over the whole test.
    DownloadOutcome download(const PlannedFile& file, bool require_digests = false) {
        files = {file};
        DownloadContext context{client,
                                request,
                                files,
                                require_digests,
                                [this](std::chrono::milliseconds d) { pauses.push_back(d); },
                                file_limit};
        // The token comes from the fixture's stop source. Once a test requests the stop, each
        // later call here sees it as well.
        return job_download_file(context, 0, stop.get_token());
    }
    std::string url(const std::string& path) const { return server.base() + path; }

    test_kit::ScriptedServer server;
    test_kit::TempDir game;
    // Declared after the server, so it is destroyed first.
    modplatform::PackwizClient client = modplatform::build_http_client();
    InstallRequest request;
    std::vector<PlannedFile> files;
    // A pause is added only when another attempt follows, so an empty list proves that a failure
    // was not retried.
    std::vector<std::chrono::milliseconds> pauses;
    runtime::StopSource stop;
    std::uint64_t file_limit = modplatform::kLargestPackFile;
};

// The peak resident size of this process so far, in bytes.
std::uint64_t peak_rss() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the factor 1024.
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

using JobDownloadFile = DownloadFixture;

TEST_F(JobDownloadFile, AnEndlessBodyStopsAtTheLimitWithoutFillingMemory) {
    Answer endless;
    endless.framing = Answer::Framing::Endless;
    server.answer("/p/mods/endless.jar", endless);
    // Above what the process may grow by, so a body held in memory would show.
    file_limit = 96u << 20;
    // Taken after the server is set up and before the download, so that the growth measured is
    // that of the download.
    const std::uint64_t before = peak_rss();
    const auto outcome = download(planned("mods/endless.jar", url("/p/mods/endless.jar")));
    EXPECT_EQ(outcome,
              DownloadOutcome::failed("GET " + url("/p/mods/endless.jar") +
                                      " -> the body exceeds the limit of 100663296 bytes"));
    EXPECT_LT(peak_rss() - before, std::uint64_t{64} << 20);
    EXPECT_EQ(server.count("/p/mods/endless.jar"), 1);  // asking again cannot mend it
    // The folder was created for the part file and stays, but the part file itself is gone.
    EXPECT_EQ(listing(game.path()), std::vector<std::string>{"mods"});
}

TEST_F(JobDownloadFile, RetriesTwiceWithPausesThenGivesTheLastStatus) {
    server.answer("/p/mods/a.jar", Answer::status_only(503));
    const auto outcome = download(planned("mods/a.jar", url("/p/mods/a.jar")));
    EXPECT_EQ(outcome, DownloadOutcome::failed("GET " + url("/p/mods/a.jar") +
                                               " -> 503 Service Unavailable"));
    // One first try and two retries. There are only two pauses, 400 ms and then 800 ms, because
    // none follows the last try.
    EXPECT_EQ(server.count("/p/mods/a.jar"), 3);
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{400ms, 800ms}));
    // Not even the mods folder is there: a failing status is known before anything is written.
    EXPECT_EQ(listing(game.path()), std::vector<std::string>{});
}

TEST_F(JobDownloadFile, SucceedsOnTheSecondAttempt) {
    const std::string jar = "jar bytes";
    // Answers in turn: the first request gets the 503, the second the bytes.
    server.script("/p/mods/a.jar", {Answer::status_only(503), Answer::json(jar)});
    const auto outcome =
        download(planned("mods/a.jar", url("/p/mods/a.jar"), test_kit::sha1_hex(jar), "sha1"));
    EXPECT_EQ(outcome, DownloadOutcome::downloaded());
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{400ms});
    EXPECT_EQ(test_kit::contents(game.path() / "mods" / "a.jar"), jar);
    EXPECT_EQ(listing(game.path()), (std::vector<std::string>{"mods", "mods/a.jar"}));
}

// sha1, sha256 and sha512 are the formats that are checked, spelled exactly so; the digest itself
// may be in either case.
TEST_F(JobDownloadFile, VerifiesOnlyTheThreeNamedFormatsIgnoringCase) {
    const std::string body = "config text";
    server.answer("/p/c.txt", Answer::json(body));
    struct Case {
        std::string hash, format;
        DownloadOutcome outcome;
    };
    // A format that is not one of the three lets the file through unchecked, as "0000" under
    // "SHA256" shows. The last case has the right 64 digits plus one more and must fail, so the
    // whole text is compared and not only its start.
    const Case cases[] = {
        {upper(modplatform::hash_hex("sha256", body)), "sha256", DownloadOutcome::downloaded()},
        {upper(modplatform::hash_hex("sha512", body)), "sha512", DownloadOutcome::downloaded()},
        {"d41d8cd98f00b204e9800998ecf8427e", "md5", DownloadOutcome::downloaded()},
        {"0000", "SHA256", DownloadOutcome::downloaded()},  // not a name that is checked
        {"", "sha256", DownloadOutcome::downloaded()},
        {modplatform::hash_hex("sha256", body) + "0", "sha256",
         DownloadOutcome::failed("hash mismatch")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(download(planned("c.txt", url("/p/c.txt"), c.hash, c.format)), c.outcome)
            << c.format << " " << c.hash;
    }
}

TEST_F(JobDownloadFile, AMismatchWritesNothingAndKeepsTheOldFile) {
    server.answer("/p/config/a.cfg", Answer::json("new"));
    test_kit::write_file(game.path() / "config" / "a.cfg", "old");
    // The hash is that of other bytes, so the body arrives complete and is turned down only at the
    // check. The old file must not have been touched by then.
    const auto outcome = download(
        planned("config/a.cfg", url("/p/config/a.cfg"), test_kit::sha1_hex("other"), "sha1"));
    EXPECT_EQ(outcome, DownloadOutcome::failed("hash mismatch"));
    EXPECT_EQ(test_kit::contents(game.path() / "config" / "a.cfg"), "old");
    EXPECT_EQ(listing(game.path()), (std::vector<std::string>{"config", "config/a.cfg"}));
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{});  // a mismatch is not retried
}

TEST_F(JobDownloadFile, ReplacesTheTargetByRenameNotInPlace) {
    server.answer("/p/config/a.cfg", Answer::json("new"));
    test_kit::write_file(game.path() / "keep.cfg", "old");
    fs::create_directories(game.path() / "config");
    // Gives one file two names. A write into config/a.cfg would change keep.cfg too, while a
    // rename only moves the one name to a new file.
    fs::create_hard_link(game.path() / "keep.cfg", game.path() / "config" / "a.cfg");
    EXPECT_EQ(download(planned("config/a.cfg", url("/p/config/a.cfg"))),
              DownloadOutcome::downloaded());
    EXPECT_EQ(test_kit::contents(game.path() / "config" / "a.cfg"), "new");
    EXPECT_EQ(test_kit::contents(game.path() / "keep.cfg"), "old");  // a write in place shows here
    EXPECT_EQ(listing(game.path()),
              (std::vector<std::string>{"config", "config/a.cfg", "keep.cfg"}));
}

// Each refusal comes before any request, which the request counts of 0 confirm.
TEST_F(JobDownloadFile, RefusesUnsafePathsLocalFilesOfWebPacksAndUnverifiableSignedFiles) {
    test_kit::TempDir elsewhere;
    test_kit::write_file(elsewhere.path() / "secret.txt", "secret");
    const std::string local = "file://" + (elsewhere.path() / "secret.txt").string();
    server.answer("/p/a.txt", Answer::json("a"));

    EXPECT_EQ(download(planned("../a.txt", url("/p/a.txt"))),
              DownloadOutcome::failed("unsafe path"));
    EXPECT_EQ(download(planned("mods\\a.txt", url("/p/a.txt"))),
              DownloadOutcome::failed("unsafe path"));
    EXPECT_EQ(download(planned("a.txt", local)),
              DownloadOutcome::failed("local file in a web pack"));
    // A file URL that names a host is refused in the same way as one with a plain path.
    EXPECT_EQ(download(planned("a.txt", "file://host/share/a.txt")),
              DownloadOutcome::failed("local file in a web pack"));
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{});
    EXPECT_EQ(server.count("/p/a.txt"), 0);

    // Under a verified signature every file needs a digest that can be checked.
    EXPECT_EQ(download(planned("a.txt", url("/p/a.txt"), "abc", "md5"), true),
              DownloadOutcome::failed("unverifiable hash"));
    EXPECT_EQ(download(planned("a.txt", url("/p/a.txt"), "", "sha256"), true),
              DownloadOutcome::failed("unverifiable hash"));
    EXPECT_EQ(server.count("/p/a.txt"), 0);
    // A format that can be checked gets past the first test, so now the file is fetched and its
    // bytes decide: the digest of "x" fails and that of "a" passes.
    EXPECT_EQ(
        download(planned("a.txt", url("/p/a.txt"), modplatform::hash_hex("sha512", "x"), "sha512"),
                 true),
        DownloadOutcome::failed("hash mismatch"));
    EXPECT_EQ(
        download(planned("a.txt", url("/p/a.txt"), modplatform::hash_hex("sha512", "a"), "sha512"),
                 true),
        DownloadOutcome::downloaded());
    EXPECT_EQ(listing(game.path()), std::vector<std::string>{"a.txt"});

    // A pack read from disk may name files on disk; a missing one is an i/o failure.
    request.pack_url = "file://" + (elsewhere.path() / "pack.toml").string();
    EXPECT_EQ(download(planned("mods/secret.txt", local)), DownloadOutcome::downloaded());
    EXPECT_EQ(test_kit::contents(game.path() / "mods" / "secret.txt"), "secret");
    const auto missing = download(planned("gone.txt", local + ".gone"));
    // The text gives the path and the system's own error, so a user can tell a missing local file
    // from a failed request.
    EXPECT_EQ(missing, DownloadOutcome::failed("i/o error on " +
                                               (elsewhere.path() / "secret.txt.gone").string() +
                                               ": No such file or directory (os error 2)"));
}

TEST_F(JobDownloadFile, CancelInTheMiddleOfABody) {
    // Requests the stop once the first chunk is out.
    test_kit::LocalServer slow;
    slow.http.Get("/big.bin", [this](const httplib::Request&, httplib::Response& res) {
        // Chunked, so the client does not know the length beforehand and cannot tell that the body
        // is incomplete.
        res.set_chunked_content_provider(
            "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                // Ends the body after 4 x 65536 = 262144 bytes. Should the stop go unnoticed, the
                // download would then succeed and the test fail instead of hanging.
                if (offset >= 4 * 65536) {
                    sink.done();
                    return true;
                }
                const std::string chunk(65536, 'x');
                const bool sent = sink.write(chunk.data(), chunk.size());
                // Requested after the first chunk is handed over, so the cancel meets a download
                // that has already begun. The sleep gives the client time to notice before more
                // data comes.
                stop.request_stop();
                std::this_thread::sleep_for(20ms);
                return sent;
            });
    });
    ASSERT_TRUE(slow.start());
    const auto outcome = download(planned("big.bin", slow.url("/big.bin")));
    // A file cut off on the way counts as failed, and its part file is removed.
    EXPECT_EQ(outcome, DownloadOutcome::failed("the operation was cancelled"));
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{});
    EXPECT_EQ(listing(game.path()), std::vector<std::string>{});

    // Taken after the stop: nothing is fetched.
    server.answer("/p/a.txt", Answer::json("a"));
    // Skipped and failed are kept apart: this file was never begun, so it must not appear as a
    // failure.
    EXPECT_EQ(download(planned("a.txt", url("/p/a.txt"))), DownloadOutcome::skipped());
    EXPECT_EQ(server.count("/p/a.txt"), 0);
}

using DownloadFilesParallel = DownloadFixture;

TEST_F(DownloadFilesParallel, ReportsEveryFileAndSkipsWhatIsTakenAfterACancel) {
    // The caller stops while the first one is under way.
    test_kit::LocalServer late;
    late.http.Get("/p/mods/first.jar", [this](const httplib::Request&, httplib::Response& res) {
        stop.request_stop();
        // Keeps the first file under way well after the stop, so that its failure comes from the
        // cancel and not from an answer that was already there.
        std::this_thread::sleep_for(600ms);
        res.set_content("first", "application/octet-stream");
    });
    ASSERT_TRUE(late.start());
    server.answer("/p/config/b.cfg", Answer::json("b"));
    server.answer("/p/c.txt", Answer::json("c"));
    files = {planned("mods/first.jar", late.url("/p/mods/first.jar")),
             planned("unlisted", url("/p/unlisted")),
             planned("config/b.cfg", url("/p/config/b.cfg")), planned("c.txt", url("/p/c.txt"))};
    // Leaves out index 1. Outcomes follow this list and not files, so the second outcome is the
    // one of config/b.cfg.
    const std::vector<std::size_t> indices{0, 2, 3};
    DownloadContext context{client, request, files, false,
                            [this](std::chrono::milliseconds d) { pauses.push_back(d); }};
    std::vector<modplatform::PackProgress> reports;
    auto outcomes =
        download_files_parallel(indices, 1, stop.get_token(), context,
                                [&](const modplatform::PackProgress& p) { reports.push_back(p); });
    ASSERT_TRUE(outcomes);
    EXPECT_EQ(*outcomes, (std::vector<DownloadOutcome>{
                             DownloadOutcome::failed("the operation was cancelled"),
                             DownloadOutcome::skipped(), DownloadOutcome::skipped()}));
    // Skipped files are reported too, so the count still reaches its total after a cancel. The
    // message shows only the last part of the path.
    EXPECT_EQ(reports, (std::vector<modplatform::PackProgress>{{"Downloading first.jar", 1, 3, 2},
                                                               {"Downloading b.cfg", 2, 3, 2},
                                                               {"Downloading c.txt", 3, 3, 2}}));
    EXPECT_EQ(server.count("/p/config/b.cfg") + server.count("/p/c.txt"), 0);
}

TEST_F(DownloadFilesParallel, DownloadsTheListedFilesInParallel) {
    // Each answer is held until four requests are under way (or the last file was asked for),
    // then a moment longer, in which a fifth would show: so the peak is the pool's width
    // whatever the machine's load. A pool of fewer gives up after a long wait.
    test_kit::LocalServer jars;
    std::mutex mutex;
    std::condition_variable changed;
    // All five values are read and changed only under the mutex while the pool runs, since the
    // server handles requests on several threads.
    int in_flight = 0, peak = 0, arrived = 0, released = 0;
    bool gave_up = false;
    jars.http.Get(R"(/p/mods/m(\d)\.jar)", [&](const httplib::Request& request,
                                               httplib::Response& response) {
        {
            std::unique_lock lock(mutex);
            // Remembers which round this request belongs to. When released moves on, everyone who
            // came in the same round may go.
            const int batch = released;
            ++arrived;
            peak = std::max(peak, ++in_flight);
            changed.notify_all();
            const auto gone = [&] { return gave_up || released != batch; };
            // Waits for four requests at once, or for the tenth arrival: ten files over four
            // workers come as 4 + 4 + 2, and the last two would otherwise wait for partners that
            // never come. A timeout sets gave_up, which lets all the others go at once.
            if (!changed.wait_for(lock, 10s,
                                  [&] { return gone() || in_flight >= 4 || arrived == 10; }))
                gave_up = true;
            // The extra 100 ms give a fifth request the chance to arrive and raise the peak to 5.
            // Without them a pool that is too wide might pass unseen.
            changed.wait_for(lock, 100ms, [&] { return gone() || in_flight > 4; });
            // Only the first of a round to get here counts up. The rest find the number changed
            // and leave it alone, so a round is released once.
            if (!gone()) ++released;
            changed.notify_all();
            --in_flight;
        }
        // The digit from the path goes into the body, so each jar has bytes and a digest of its
        // own and a mix-up between workers would show.
        response.set_content("jar " + std::string(request.matches[1]), "application/octet-stream");
    });
    ASSERT_TRUE(jars.start());
    // Goes before the server does, so that no kept-alive connection holds up its stop.
    const modplatform::PackwizClient jar_client = modplatform::build_http_client();
    std::vector<std::size_t> indices;
    for (int i = 0; i < 10; ++i) {
        const std::string path = "mods/m" + std::to_string(i) + ".jar";
        files.push_back(planned(path, jars.url("/p/" + path),
                                modplatform::hash_hex("sha256", "jar " + std::to_string(i))));
        indices.push_back(static_cast<std::size_t>(i));
    }
    // Leaves the later fields at their defaults, so digests are not required and the usual pauses
    // and size limit hold.
    DownloadContext context{jar_client, request, files};
    std::vector<modplatform::PackProgress> reports;
    auto outcomes = download_files_parallel(
        indices, 4, {}, context, [&](const modplatform::PackProgress& p) { reports.push_back(p); });
    ASSERT_TRUE(outcomes);
    // Outcomes have the place of their index, whichever order the downloads finish in.
    EXPECT_EQ(*outcomes, std::vector<DownloadOutcome>(10, DownloadOutcome::downloaded()));
    EXPECT_EQ(peak, 4);
    EXPECT_FALSE(gave_up);
    ASSERT_EQ(reports.size(), 10u);
    // The files may finish in any order, but the reported count must rise by one each time, from 1
    // to 10, with no number missing or doubled.
    for (std::size_t k = 0; k < reports.size(); ++k) EXPECT_EQ(reports[k].current, k + 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(test_kit::contents(game.path() / "mods" / ("m" + std::to_string(i) + ".jar")),
                  "jar " + std::to_string(i));
}

// Metafiles ----------------------------------------------------------------------------------

const std::string kMetafile =
    "name = \"Sodium\"\nfilename = \"sodium-1.0.jar\"\nside = \"client\"\n\n[download]\n"
    "url = \"https://cdn.invalid/sodium-1.0.jar\"\nhash-format = \"sha1\"\nhash = \"abc\"\n\n"
    "[update.modrinth]\nmod-id = \"AANobbMI\"\nversion = \"v1\"\n";

// Used directly for the parallel runner and under an alias for the single fetch. base() ends in a
// slash, because the index path is added to it as it stands.
struct MetafileFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(server.start()); }
    std::string base() const { return server.base() + "/p/"; }
    test_kit::ScriptedServer server;
    modplatform::PackwizClient client = modplatform::build_http_client();
};

using JobFetchMetafile = MetafileFixture;

TEST_F(JobFetchMetafile, ReadsTheMetafileAndNamesFailuresByTheIndexPath) {
    server.answer("/p/mods/My Mod.pw.toml", Answer::json(kMetafile));  // as the server decodes it
    // The value is missing on the second line, which is the line the expected parse error names.
    server.answer("/p/mods/bad.pw.toml", Answer::json("name = \"x\"\nfilename = \n"));
    // Correct TOML, but without its download table, so the syntax passes and reading the fields
    // fails.
    server.answer("/p/mods/short.pw.toml", Answer::json("name = \"x\"\nfilename = \"x.jar\"\n"));

    auto meta = job_fetch_metafile(client, base(), "mods/My Mod.pw.toml");
    ASSERT_TRUE(meta) << meta.error().message();
    EXPECT_EQ(meta->name, "Sodium");
    EXPECT_EQ(meta->filename, "sodium-1.0.jar");
    EXPECT_EQ(meta->side, "client");

    auto bad = job_fetch_metafile(client, base(), "mods/bad.pw.toml");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind(), modplatform::PackwizError::Kind::Parse);
    // The error carries the path as the index lists it, not the full address, so that a message
    // points into the pack.
    EXPECT_EQ(bad.error().path(), "mods/bad.pw.toml");
    EXPECT_TRUE(bad.error().message().starts_with(
        "failed to parse mods/bad.pw.toml: TOML parse error at line 2"))
        << bad.error().message();

    auto short_one = job_fetch_metafile(client, base(), "mods/short.pw.toml");
    ASSERT_FALSE(short_one);
    EXPECT_EQ(short_one.error().path(), "mods/short.pw.toml");
    EXPECT_NE(short_one.error().text().find("missing field `download`"), std::string::npos)
        << short_one.error().text();

    auto missing = job_fetch_metafile(client, base(), "mods/none.pw.toml");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(),
              "network error: GET " + base() + "mods/none.pw.toml -> 404 Not Found");
}

// Covers climbing out, absolute paths, backslashes, empty and "." parts, a drive prefix and an
// empty path. Each is refused as written, without any attempt to tidy it up, and the server sees
// no request.
TEST_F(JobFetchMetafile, RefusesUnsafePathsWithoutFetching) {
    for (const std::string path :
         {"../x.pw.toml", "/abs.pw.toml", "mods/../../x.pw.toml", "mods\\x.pw.toml",
          "mods//x.pw.toml", "./x.pw.toml", "c:x.pw.toml", ""}) {
        auto refused = job_fetch_metafile(client, base(), path);
        ASSERT_FALSE(refused) << path;
        EXPECT_EQ(refused.error().kind(), modplatform::PackwizError::Kind::Other) << path;
        EXPECT_EQ(refused.error().message(), "unsafe path in pack: " + path);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(JobFetchMetafile, ChecksTheEntryDigestWhenOneIsRequired) {
    server.answer("/p/mods/a.pw.toml", Answer::json(kMetafile));
    const std::string good = modplatform::hash_hex("sha256", kMetafile);
    struct Case {
        PackDigest digest;
        bool ok;
    };
    // Passing a digest makes the check binding. The right hash under "md5" fails, because that
    // format is not checked and so cannot pass, and upper case hex is accepted as it is for
    // downloads.
    const Case cases[] = {
        {{upper(good), "sha256"}, true},
        {{test_kit::sha1_hex(kMetafile), "sha1"}, true},
        {{modplatform::hash_hex("sha256", "other"), "sha256"}, false},
        {{good, "md5"}, false},  // cannot be checked, so it does not pass
        {{"", "sha256"}, false},
    };
    for (const auto& c : cases) {
        auto meta = job_fetch_metafile(client, base(), "mods/a.pw.toml", c.digest);
        EXPECT_EQ(meta.has_value(), c.ok) << c.digest.format << " " << c.digest.hash;
        if (!meta) {
            EXPECT_EQ(meta.error().kind(), modplatform::PackwizError::Kind::HashMismatch);
            EXPECT_EQ(meta.error().path(), "mods/a.pw.toml");
        }
    }
}

// The order of the index decides which error is reported, so the same broken pack gives the same
// message every time, whichever answer comes first.
TEST_F(MetafileFixture, TwoErrorsAreReportedInIndexOrder) {
    Answer late_failure = Answer::status_only(500);
    late_failure.delay = 300ms;  // finishes after the parse error of the later entry
    server.answer("/p/mods/a.pw.toml", Answer::json(kMetafile));
    server.answer("/p/mods/b.pw.toml", late_failure);
    server.answer("/p/mods/c.pw.toml", Answer::json("not = [toml"));
    // The empty second part means that no digest is required for these entries.
    const std::vector<MetafileItem> items{
        {"mods/a.pw.toml", {}}, {"mods/b.pw.toml", {}}, {"mods/c.pw.toml", {}}};
    auto results = fetch_metafiles_parallel(items, 3, MetafileContext{client, base()});
    ASSERT_TRUE(results);
    // One failure does not stop the other fetches: each item has a result of its own, at its own
    // place.
    ASSERT_EQ(results->size(), 3u);
    EXPECT_TRUE((*results)[0]);
    EXPECT_EQ((*results)[2].error().path(), "mods/c.pw.toml");
    // Gives back the first error by position, here that of b, although the one of c was ready
    // sooner.
    auto collected = collect_metafile_results(std::move(*results));
    ASSERT_FALSE(collected);
    EXPECT_EQ(collected.error().message(),
              "network error: GET " + base() + "mods/b.pw.toml -> 500 Internal Server Error");

    // An empty list is a success with no results, not an error.
    auto none = fetch_metafiles_parallel({}, 3, MetafileContext{client, base()});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    MetaFile a, b;
    a.name = "a";
    b.name = "b";
    // With no errors the metafiles come back in the order they were given.
    auto fine = collect_metafile_results({a, b});
    ASSERT_TRUE(fine);
    ASSERT_EQ(fine->size(), 2u);
    EXPECT_EQ((*fine)[1].name, "b");
}

// The last argument says whether a digest must be checkable. Without it a missing hash or an
// unknown format passes.
TEST(CheckPackDigest, RequiredOrNot) {
    const std::string bytes = "index";
    const std::string sha = modplatform::hash_hex("sha256", bytes);
    EXPECT_TRUE(check_pack_digest("index.toml", {sha, "sha256"}, bytes, true));
    EXPECT_TRUE(check_pack_digest("index.toml", {"", "sha256"}, bytes, false));
    EXPECT_TRUE(check_pack_digest("index.toml", {"x", "md5"}, bytes, false));
    // The same digest as accepted above, but now required. The message leaves the expected hash
    // blank and still gives the computed one.
    auto unverifiable = check_pack_digest("index.toml", {"", "sha256"}, bytes, true);
    ASSERT_FALSE(unverifiable);
    EXPECT_EQ(unverifiable.error().message(),
              "hash mismatch for index.toml: expected , got " + sha);
    // A format that is checked must match even when no digest is required; the optional mode
    // excuses only what cannot be checked.
    auto wrong = check_pack_digest("index.toml", {"00", "sha1"}, bytes, false);
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(),
              "hash mismatch for index.toml: expected 00, got " + test_kit::sha1_hex(bytes));
}

}  // namespace
}  // namespace packwiz
