// The pack preview and the manual-download commands through `vexora-harness dispatch`: the
// preview's events, its cache file and pruning, its cancel, and finding hand-downloaded files.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Json = e2e::Dispatch::Json;
namespace fixture = vexora::fixture;

// A .mrpack with one client-only optional file and one required file.
std::string demo_mrpack(const std::string& base, std::size_t padding = 300 * 1024) {
    // Only the optional file should reach a preview, so the pack holds one of each kind. The
    // padding is incompressible, which keeps the archive at least about `padding` bytes long: 300
    // KiB arrives in several pieces and gives several progress events, while tests that ignore
    // progress pass 1024 or 10.
    fixture::MrpackSpec spec;
    spec.files = {{.path = "mods/extra-1.0.jar",
                   .bytes = "extra",
                   .client = "optional",
                   .server = "unsupported"},
                  {.path = "mods/core.jar", .bytes = "core"}};
    spec.extra = {
        fixture::file_entry("overrides/padding.bin", fixture::incompressible_bytes(padding))};
    return fixture::build_mrpack(spec, base);
}

// What demo_mrpack() must preview as: the required core.jar is not listed, the name "Extra" comes
// from the file name without its version and extension, and nothing is blocked. The tests compare
// dumped text.
constexpr const char* kDemoPreview =
    R"({"optional":[{"id":"mods/extra-1.0.jar","name":"Extra","description":null,"default":false,)"
    R"("side":"client","category":"mods"}],"blocked":[]})";

// Moves both the access and the modification time back by `age`, in whole seconds. The path must
// exist. A failed ASSERT leaves only this helper, so the calling test goes on. For a folder, call
// it after filling the folder, since adding an entry renews its time.
void set_age(const fs::path& path, std::chrono::hours age) {
    const auto when = std::chrono::system_clock::now() - age;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class PreviewTest : public e2e::ModpackFixture {
protected:
    // Names the folder without creating it; a test that plants old files has to make it first.
    fs::path cache_dir() const { return data_dir() / "shared" / "modpack-cache"; }

    // The Modrinth version `id` (as the request path spells it) downloads `answer` from /packs/.
    void serve_version(const std::string& id, test_kit::Answer answer) {
        // A path per call keeps two versions in one test from answering with the same archive: the
        // first is /packs/0.mrpack, the second /packs/1.mrpack.
        const std::string file = "/packs/" + std::to_string(served_++) + ".mrpack";
        // The body says "v" whatever `id` was asked for, so a cache file named after the requested
        // id cannot have taken its name from this answer. The empty `hashes` announces no digest
        // for the archive.
        web().answer(
            std::string(kModrinth) + "/v2/version/" + id,
            test_kit::Answer::json(fmt::format(
                R"({{"id":"{}","project_id":"p","version_number":"1","game_versions":["1.20.1"],)"
                R"("loaders":["fabric"],"files":[{{"url":"{}","filename":"pack.mrpack","primary":true,)"
                R"("hashes":{{}}}}],"dependencies":[]}})",
                "v", base() + file)));
        web().answer(file, std::move(answer));
    }

    // Answers the whole reply, with `ok` or `err`, so that success and failure tests can both use
    // it. The project id is left empty: the version id alone must be enough.
    Json preflight(const std::string& source, const std::string& version) {
        return dispatch().call("preflight_modpack",
                               {{"source", source}, {"projectId", ""}, {"versionId", version}});
    }

private:
    int served_ = 0;
};

// The payloads of the pack://preflight events from `from` on, as written.
std::vector<std::string> preflight_events(e2e::Dispatch& d, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < d.mark(); ++i) {
        const std::string raw = d.raw(i);
        const std::string prefix = R"({"event":"pack://preflight","payload":)";
        if (raw.starts_with(prefix))
            out.push_back(raw.substr(prefix.size(), raw.size() - prefix.size() - 1));
    }
    return out;
}

// Waits for the next preview to start its download: its "download" 0/0 event after `from`.
bool wait_download_start(e2e::Dispatch& d, std::size_t from) {
    // The 20 seconds apply to each wait, not to the whole loop. Other preflight events, such as
    // those of a preview still running, are stepped over.
    for (std::size_t next = from;;) {
        auto at = d.wait_event("pack://preflight", "", next, 20s);
        if (!at) return false;
        // The last brace closes the event around the payload. Matching the end of the text accepts
        // only the opening 0/0 event, not later download progress.
        if (d.raw(*at).ends_with(R"("payload":{"stage":"download","current":0,"total":0}})"))
            return true;
        // Continue behind the event just seen, or the same one would be found again.
        next = *at + 1;
    }
}

TEST_F(PreviewTest, ModrinthPreviewReportsStepsCachesUnderThePlatformNameAndPrunesOldFiles) {
    const std::string archive = demo_mrpack(base());
    serve_version("a/b c", test_kit::Answer::json(archive));

    // Making this folder also creates the cache folder itself, which the two files below need.
    fs::create_directories(cache_dir() / "old-folder");
    test_kit::write_file(cache_dir() / "modrinth-old.zip", "old");
    test_kit::write_file(cache_dir() / "curseforge-recent.zip", "recent");
    // 25 and 23 hours lie on either side of a one-day limit: the first file must go and the second
    // stay, although the second belongs to another platform. The folder is older than both and
    // must survive, because pruning removes files only.
    set_age(cache_dir() / "modrinth-old.zip", 25h);
    set_age(cache_dir() / "curseforge-recent.zip", 23h);
    set_age(cache_dir() / "old-folder", 48h);

    // A preview of a file on disk prunes nothing and caches nothing.
    test_kit::write_file(scratch() / "demo.mrpack", archive);
    // Runs before the web preview on purpose: afterwards modrinth-old.zip would be gone, and the
    // check that this command prunes nothing would mean nothing.
    Json from_file = dispatch().call(
        "preflight_modpack_file",
        {{"filePath", (scratch() / "demo.mrpack").string()}, {"source", "modrinth"}});
    EXPECT_EQ(from_file.value("ok", Json()).dump(), Json::parse(kDemoPreview).dump())
        << from_file.dump();
    EXPECT_TRUE(fs::exists(cache_dir() / "modrinth-old.zip"));

    // Marked after the file preview, so that preview's own events stay out of the list examined
    // below.
    const std::size_t from = dispatch().mark();
    Json reply = preflight("modrinth", "a/b c");
    ASSERT_TRUE(reply.contains("ok")) << reply.dump();
    EXPECT_EQ(reply["ok"].dump(), Json::parse(kDemoPreview).dump());
    EXPECT_EQ(web().requests_to(std::string(kModrinth) + "/v2/version/a/b c").size(), 1u);

    const std::vector<std::string> events = preflight_events(dispatch(), from);
    // The opening 0/0 event and the three closing stages make four, so six demands at least two
    // progress events between them. It also guards the `end() - 3` below.
    ASSERT_GE(events.size(), 6u) << dispatch().transcript();
    EXPECT_EQ(events.front(), R"({"stage":"download","current":0,"total":0})");
    const std::vector<std::string> tail(events.end() - 3, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{R"({"stage":"optional","current":0,"total":0})",
                                              R"({"stage":"blocked","current":0,"total":0})",
                                              R"({"stage":"done","current":0,"total":0})"}));
    std::uint64_t last = 0;
    // Covers what lies between the first event and the last three; with six events that is i = 1
    // and 2. Writing i + 3 avoids an unsigned subtraction. Progress must rise strictly, carry the
    // announced length and end exactly at the archive's size.
    for (std::size_t i = 1; i + 3 < events.size(); ++i) {
        const Json e = Json::parse(events[i]);
        EXPECT_EQ(e["stage"], "download");
        EXPECT_GT(e["current"].get<std::uint64_t>(), last) << events[i];
        EXPECT_EQ(e["total"], archive.size());
        last = e["current"];
    }
    EXPECT_EQ(last, archive.size());

    // The slash and the space of "a/b c" each become an underscore, so the id cannot name a
    // subfolder. The finished file holds the whole archive, and no .part is left beside it.
    EXPECT_EQ(test_kit::contents(cache_dir() / "modrinth-a_b_c.zip"), archive);
    EXPECT_FALSE(fs::exists(cache_dir() / "modrinth-a_b_c.part"));
    EXPECT_FALSE(fs::exists(cache_dir() / "modrinth-old.zip"));
    EXPECT_TRUE(fs::exists(cache_dir() / "curseforge-recent.zip"));
    EXPECT_TRUE(fs::is_directory(cache_dir() / "old-folder"));
}

TEST_F(PreviewTest, OtherSourceSpellingsPreviewModrinthAndUnannouncedLengthsStayZero) {
    // Chunked framing sends no Content-Length, so the preview cannot know the size and must report
    // a total of 0 throughout.
    test_kit::Answer chunked = test_kit::Answer::json(demo_mrpack(base(), 100 * 1024));
    chunked.framing = test_kit::Answer::Framing::Chunked;
    serve_version("v2", chunked);

    // Neither spelling is a known source name, not even "CurseForge" with its capitals, so both
    // must take the Modrinth route. The second would also change the folder if it were put into a
    // file name as it is.
    for (const std::string source : {"CurseForge", "../../x"}) {
        const std::size_t from = dispatch().mark();
        Json reply = preflight(source, "v2");
        ASSERT_TRUE(reply.contains("ok")) << source << " " << reply.dump();
        EXPECT_EQ(reply["ok"].dump(), Json::parse(kDemoPreview).dump());
        for (const std::string& raw : preflight_events(dispatch(), from))
            EXPECT_EQ(Json::parse(raw)["total"], 0) << raw;
    }
    EXPECT_TRUE(fs::exists(cache_dir() / "modrinth-v2.zip"));
    // Exactly one entry: both rounds used the same file name, built from the platform and not from
    // the source text sent.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache_dir()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(data_dir() / "shared" / "x-v2.zip"));
}

// Two previews share the key: the one that ends first leaves the other's flag, so cancel_op
// still reaches it, and a cancel before the archive arrives leaves no cache file.
TEST_F(PreviewTest, CancelReachesTheNewestPreviewAndLeavesNoCacheFile) {
    // The delays hold back the archives, not the version answers. The first preview ends about one
    // second after its download starts and the second about three, which leaves roughly two
    // seconds in which only the second is running and can be cancelled.
    test_kit::Answer first = test_kit::Answer::json(demo_mrpack(base(), 1024));
    first.delay = 1s;
    serve_version("first", first);
    test_kit::Answer second = test_kit::Answer::json(demo_mrpack(base(), 1024));
    second.delay = 3s;
    serve_version("second", second);
    // The harness starts on first use, so it is started here, before two threads could both try to
    // do it.
    e2e::Dispatch& d = dispatch();

    std::size_t from = d.mark();
    Json first_reply, second_reply;
    std::thread a([&] { first_reply = preflight("modrinth", "first"); });
    const bool first_started = wait_download_start(d, from);
    // A fresh mark, so the wait for the second preview cannot be satisfied by the first one's
    // opening event.
    from = d.mark();
    std::thread b([&] { second_reply = preflight("modrinth", "second"); });
    const bool second_started = first_started && wait_download_start(d, from);
    // The cancel has to come after the first preview has ended and cleaned up: that is the moment
    // when it could wrongly take the second one's flag with it.
    a.join();
    if (second_started) d.call("cancel_op", {{"instanceId", "__preflight__"}});
    // Both threads are joined before any ASSERT. A fatal failure returns from the test, and
    // destroying a thread that is still joinable would end the whole process; the threads also
    // write to locals of this function.
    b.join();
    ASSERT_TRUE(second_started) << d.transcript();

    EXPECT_TRUE(first_reply.contains("ok")) << first_reply.dump();
    EXPECT_EQ(second_reply.value("err", ""), "the operation was cancelled") << second_reply.dump();
    EXPECT_TRUE(fs::exists(cache_dir() / "modrinth-first.zip"));
    EXPECT_FALSE(fs::exists(cache_dir() / "modrinth-second.zip"));
    EXPECT_FALSE(fs::exists(cache_dir() / "modrinth-second.part"));
}

TEST_F(PreviewTest, PreviewFailures) {
    // Each archive is good for its own platform and is previewed below under the other one, so the
    // failure comes from the `source` argument alone.
    fixture::CfPackSpec cf;
    test_kit::write_file(scratch() / "cf.zip", fixture::build_curseforge_zip(cf));
    test_kit::write_file(scratch() / "pack.mrpack", demo_mrpack(base(), 10));
    // A version that exists but lists no files; it must be reported like one that was not found.
    web().answer(
        std::string(kModrinth) + "/v2/version/nofile",
        test_kit::Answer::json(R"({"id":"nofile","project_id":"p","version_number":"1",)"
                               R"("game_versions":[],"loaders":[],"files":[],"dependencies":[]})"));
    struct Case {
        std::string cmd;
        Json args;
        std::string error;
    };
    // Errors are compared in full, since this text is what the caller gets. The source picks the
    // index file to read, with no fallback to the other kind, and a relative path is quoted as
    // given.
    const std::vector<Case> cases{
        {"preflight_modpack_file",
         {{"filePath", (scratch() / "cf.zip").string()}, {"source", "modrinth"}},
         "modpack error: modpack is missing modrinth.index.json"},
        {"preflight_modpack_file",
         {{"filePath", (scratch() / "pack.mrpack").string()}, {"source", "curseforge"}},
         "modpack error: modpack is missing manifest.json"},
        {"preflight_modpack_file",
         {{"filePath", "no/such.mrpack"}, {"source", "modrinth"}},
         "i/o error on no/such.mrpack: No such file or directory (os error 2)"},
        {"preflight_modpack",
         {{"source", "modrinth"}, {"projectId", ""}, {"versionId", "nofile"}},
         "modpack error: Modpack version not found"},
        {"preflight_modpack",
         {{"source", "modrinth"}, {"projectId", ""}},
         "invalid args `versionId` for command `preflight_modpack`: command preflight_modpack "
         "missing required key "
         "versionId"},
        {"scan_manual_mods",
         {{"folders", Json::array()}, {"wanted", {{{"sha1", "ab"}}}}},
         "invalid args `wanted` for command `scan_manual_mods`: missing field `filename`"},
        {"scan_manual_mods",
         {{"folders", "dl"}, {"wanted", Json::array()}},
         "invalid args `folders` for command `scan_manual_mods`: invalid type: string \"dl\", "
         "expected a sequence"},
        {"validate_manual_mod",
         {{"sha1", "ab"}},
         "invalid args `path` for command `validate_manual_mod`: command validate_manual_mod "
         "missing required key path"},
    };
    for (const Case& c : cases) {
        Json reply = dispatch().call(c.cmd, c.args);
        EXPECT_EQ(reply.value("err", ""), c.error)
            << c.cmd << " " << c.args.dump() << " -> " << reply.dump();
    }
    EXPECT_FALSE(fs::exists(cache_dir() / "modrinth-nofile.zip"));
}

// Manual downloads ----------------------------------------------------------------------------

TEST_F(PreviewTest, ScanFindsHandDownloadedFiles) {
    // Two jars with different content, hence different SHA-1 values, and a page such as a browser
    // may save in place of a jar.
    const std::string jar = fixture::zip_archive({fixture::file_entry("a.class", "code")});
    const std::string other_jar = fixture::zip_archive({fixture::file_entry("b.class", "other")});
    const std::string page = "<html>not a jar</html>";
    const fs::path one = scratch() / "dl one";
    const fs::path two = scratch() / "dl-two";
    fs::create_directories(one / "sub");
    fs::create_directories(one / "folder.jar");
    fs::create_directories(two);
    test_kit::write_file(one / "Mod-A.JAR", jar);
    test_kit::write_file(one / "sub" / "inner.jar", jar);
    test_kit::write_file(one / "twice.jar", other_jar);  // fails the SHA-1 below
    test_kit::write_file(two / "twice.jar", jar);
    test_kit::write_file(one / "first.jar", jar);
    test_kit::write_file(two / "first.jar", other_jar);
    test_kit::write_file(one / "empty.txt", "");
    test_kit::write_file(one / "upper.jar", jar);
    test_kit::write_file(one / "spaced.jar", jar);
    test_kit::write_file(one / "page.jar", page);
    test_kit::write_file(one / "page.txt", page);
    test_kit::write_file(one / "nosha.jar", jar);
    test_kit::write_file(one / "dup.jar", jar);
    // The byte 0xFF is not valid UTF-8 and cannot travel in JSON. The entry wanted below therefore
    // spells it as the replacement character, EF BF BD, and the path answered carries that
    // character as well.
    test_kit::write_file(one / "caf\xff.jar", jar);
    fs::create_symlink(one / "Mod-A.JAR", one / "link.jar");

    const std::string sha = fixture::sha1_hex(jar);
    std::string upper = sha;
    // The cast to unsigned char comes first because toupper is undefined for negative values other
    // than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        Json want;
        std::optional<fs::path> found;  // the path answered, none when not found
    };
    // Without a SHA-1 the first folder wins; with one, a mismatch moves the search to the next
    // folder. An empty SHA-1 counts as none, letter case is ignored, and blanks around it are not
    // trimmed. A .jar must really be an archive, other names need only be non-empty, and a wrong
    // `size` of 3 is ignored. Names differing only in case are one entry, the later replacing the
    // earlier.
    const std::vector<Case> cases{
        {{{"filename", "mod-a.jar"}},
         one / "Mod-A.JAR"},  // letter case: the disk's spelling in the path
        {{{"filename", "inner.jar"}}, std::nullopt},   // only in a subfolder
        {{{"filename", "folder.jar"}}, std::nullopt},  // a folder of that name
        {{{"filename", "twice.jar"}, {"sha1", sha}}, two / "twice.jar"},
        {{{"filename", "first.jar"}}, one / "first.jar"},
        {{{"filename", "empty.txt"}}, std::nullopt},
        {{{"filename", "upper.jar"}, {"sha1", upper}}, one / "upper.jar"},
        {{{"filename", "spaced.jar"}, {"sha1", " " + sha + " "}}, std::nullopt},
        {{{"filename", "page.jar"}}, std::nullopt},
        {{{"filename", "page.txt"}, {"sha1", nullptr}}, one / "page.txt"},
        {{{"filename", "nosha.jar"}, {"sha1", ""}, {"size", 3}}, one / "nosha.jar"},
        {{{"filename", "Dup.jar"}, {"sha1", fixture::sha1_hex("x")}},
         std::nullopt},  // replaced by the next
        {{{"filename", "DUP.jar"}}, one / "dup.jar"},
        {{{"filename", "caf\xef\xbf\xbd.jar"}}, scratch() / "dl one" / "caf\xef\xbf\xbd.jar"},
        {{{"filename", "link.jar"}}, one / "link.jar"},
        {{{"filename", "absent.jar"}}, std::nullopt},
    };
    Json wanted = Json::array();
    for (const Case& c : cases) wanted.push_back(c.want);
    // The order counts, as first.jar lies in both folders. The missing folder comes first to show
    // that it is skipped instead of ending the scan.
    const Json folders = {(scratch() / "missing").string(), one.string(), (two.string() + "/")};
    Json reply = dispatch().call("scan_manual_mods", {{"folders", folders}, {"wanted", wanted}});
    ASSERT_TRUE(reply.contains("ok") && reply["ok"].is_array()) << reply.dump();

    // The reply is a list of [filename, path] pairs. Filling a map finds a name that is answered
    // twice.
    std::map<std::string, std::string> got;
    for (const Json& pair : reply["ok"]) {
        ASSERT_TRUE(pair.is_array() && pair.size() == 2) << pair.dump();
        EXPECT_TRUE(got.emplace(pair[0], pair[1]).second) << "twice: " << pair.dump();
    }
    for (const Case& c : cases) {
        // Results are keyed by the wanted spelling: "mod-a.jar" is the key, while its path ends in
        // Mod-A.JAR.
        const std::string name = c.want["filename"];
        auto it = got.find(name);
        if (!c.found) {
            EXPECT_EQ(it, got.end()) << name << " -> " << (it == got.end() ? "" : it->second);
            continue;
        }
        ASSERT_NE(it, got.end()) << name;
        // The second folder was given with a trailing "/": joined as a path, not doubled.
        EXPECT_EQ(fs::path(it->second), *c.found) << name;
    }
    // Compared as text, because fs::path equality treats "dl-two//twice.jar" and
    // "dl-two/twice.jar" as equal and would miss a doubled slash.
    EXPECT_EQ(got["twice.jar"], two.string() + "/twice.jar");

    EXPECT_EQ(dispatch().ok("scan_manual_mods", {{"folders", Json::array()}, {"wanted", wanted}}),
              Json::array());
    EXPECT_EQ(dispatch().ok("scan_manual_mods", {{"folders", folders}, {"wanted", Json::array()}}),
              Json::array());
}

TEST_F(PreviewTest, ValidateChecksOneFile) {
    const std::string jar = fixture::zip_archive({fixture::file_entry("a.class", "code")});
    test_kit::write_file(scratch() / "mod.jar", jar);
    test_kit::write_file(scratch() / "page.jar", "<html/>");
    test_kit::write_file(scratch() / "page.txt", "<html/>");
    test_kit::write_file(scratch() / "empty.jar", "");
    const std::string sha = fixture::sha1_hex(jar);
    struct Case {
        std::string path;
        Json sha1;
        bool ok;
    };
    // An unusable file answers false, not an error, and so does a missing one or a folder. The
    // SHA-1 must match whole: substr(1) leaves 39 of its 40 digits and fails. The page is refused
    // as .jar and accepted as .txt.
    const std::vector<Case> cases{
        {"mod.jar", sha, true},        {"mod.jar", "", true},
        {"mod.jar", nullptr, true},    {"mod.jar", sha.substr(1), false},
        {"page.jar", nullptr, false},  {"page.txt", nullptr, true},
        {"empty.jar", nullptr, false}, {"missing.jar", nullptr, false},
        {"", nullptr, false},  // the scratch folder itself
    };
    for (const Case& c : cases) {
        Json args = {{"path", (scratch() / c.path).string()}};
        // A null in the table means that the key is left out, not that null is sent.
        if (!c.sha1.is_null()) args["sha1"] = c.sha1;
        EXPECT_EQ(dispatch().ok("validate_manual_mod", args), c.ok)
            << c.path << " " << c.sha1.dump();
    }
}

}  // namespace
