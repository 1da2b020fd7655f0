/*
 * Checks the JSON written for a version's metadata and the way it reaches the disk. Most documents
 * start as text, are read into a record and written out again, so the expected strings show what
 * the writer drops, fills in or normalises. The file tests then look for exact contents, no
 * leftovers in the folder, and errors that name both the place in the document and the path on
 * disk. One test forks a child and limits its file size to make a write fail midway.
 */
#include "mossbell/moj/writer.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "mossbell/testing/read_as.hpp"
#include "platform/atomic_file.hpp"
#include "test_kit/files.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;

// A text that doesn't parse marks the test as failed but still yields an empty record, so the
// caller can go on without reading a missing value.
VersionMetadata read_doc(std::string_view text) {
    auto r = deserialize_VersionMetadata_body(text);
    EXPECT_TRUE(r) << r.error().to_string();
    return r ? *r : VersionMetadata{};
}

// Returns the error's text in place of the JSON, so a refused document shows up as a readable
// mismatch in the comparison.
std::string written(std::string_view text) {
    auto out = version_metadata_json(read_doc(text));
    return out ? *out : out.error().to_string();
}

TEST(VersionWriter, LeavesOutWhatTheRecordLacks) {
    // Empty downloads, libraries and logging vanish at the top level, yet arguments with two empty
    // lists stays as {} and an empty natives map is kept. Inside a download, a rule's os or
    // javaVersion, missing values are written as null. Keys come out in the writer's own order, so
    // the id moves to the front in the second case. An argument given as an object stays one and
    // gains "rules":null, while a bare string stays bare.
    const testing::Case cases[] = {
        {R"({"id":"x"})", R"({"id":"x"})"},
        {R"({"downloads":{},"libraries":[],"logging":{},"id":"x","arguments":{"game":[],"jvm":[]}})",
         R"({"id":"x","arguments":{}})"},
        {R"({"id":"x","javaVersion":{"majorVersion":8}})",
         R"({"id":"x","javaVersion":{"component":null,"majorVersion":8}})"},
        {R"({"id":"x","libraries":[{"name":"a:b:c","natives":{}},{"name":"a:b:d","downloads":{"artifact":{"url":"u"}}}]})",
         R"({"id":"x","libraries":[{"name":"a:b:c","natives":{}},{"name":"a:b:d","downloads":{"artifact":{"path":null,"url":"u","size":null,"sha1":null}}}]})"},
        {R"({"id":"x","libraries":[{"name":"a:b:c","downloads":{"classifiers":{"n":{"url":"u","path":"p/q.jar"}}},"rules":[{"action":"allow"}]}]})",
         R"({"id":"x","libraries":[{"name":"a:b:c","downloads":{"classifiers":{"n":{"path":"p/q.jar","url":"u","size":null,"sha1":null}}},"rules":[{"action":"allow","os":{"name":null,"arch":null,"version":null},"features":{}}]}]})"},
        {R"({"id":"x","arguments":{"jvm":[{"value":"-a"},{"value":["-b","-c"],"rules":[{"action":"allow","features":{"f":true}}]},"-d"]}})",
         R"({"id":"x","arguments":{"jvm":[{"value":"-a","rules":null},{"value":["-b","-c"],"rules":[{"action":"allow","os":{"name":null,"arch":null,"version":null},"features":{"f":true}}]},"-d"]}})"},
        // only quotation mark, backslash and control characters are escaped
        {"{\"id\":\"t\\tq\\\"s/\\u001f\\u007f\xc3\xa9\\\\\"}",
         "{\"id\":\"t\\tq\\\"s/\\u001f\x7f\xc3\xa9\\\\\"}"},
    };
    for (const auto& c : cases) EXPECT_EQ(written(c.input), c.want) << c.input;
}

// Holds both shapes of arguments, current and older library entries, conditional rules, logging
// and inheritance, so that a field lost on the way through would make the two records differ.
constexpr std::string_view kFull = R"({
  "arguments": {"game": ["--username", "${auth_player_name}", {"rules": [{"action": "allow", "features": {"is_demo_user": true}}], "value": "--demo"}],
                "jvm": [{"rules": [{"action": "allow", "os": {"name": "osx"}}], "value": ["-XstartOnFirstThread"]}, "-cp", "${classpath}"]},
  "assetIndex": {"id": "5", "sha1": "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", "size": 444, "totalSize": 615, "url": "https://p/5.json"},
  "assets": "5", "complianceLevel": 1,
  "downloads": {"client": {"sha1": "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3", "size": 23, "url": "https://p/client.jar"},
                "server": {"url": "https://p/server.jar"}},
  "id": "1.20.1",
  "javaVersion": {"component": "java-runtime-gamma", "majorVersion": 17},
  "libraries": [
    {"name": "org.lwjgl:lwjgl:3.3.1:natives-linux", "downloads": {"artifact": {"path": "org/lwjgl/lwjgl/3.3.1/lwjgl-3.3.1-natives-linux.jar", "sha1": "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3", "size": 7, "url": "https://l/x.jar"}},
     "rules": [{"action": "allow", "os": {"name": "linux", "version": "^6\\."}}]},
    {"name": "org.example:old:1.0", "natives": {"windows": "natives-windows-${arch}", "linux": "natives-linux"}, "url": "https://maven.example/",
     "downloads": {"classifiers": {"natives-linux": {"url": "https://l/n.jar"}}}}
  ],
  "logging": {"client": {"argument": "-Dlog4j.configurationFile=${path}", "file": {"id": "client-1.12.xml", "sha1": "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3", "size": 888, "url": "https://l/c.xml"}, "type": "log4j2-xml"}},
  "mainClass": "net.minecraft.client.main.Main",
  "minimumLauncherVersion": 21,
  "minecraftArguments": "--username ${auth_player_name}",
  "inheritsFrom": "1.20",
  "releaseTime": "2023-06-12T13:25:51+0000",
  "time": "2023-06-12T15:25:51.5+02:00",
  "type": "release"
})";

TEST(VersionWriter, WrittenDocumentsReadBackUnchanged) {
    VersionMetadata first = read_doc(kFull);
    auto text = version_metadata_json(first);
    ASSERT_TRUE(text);
    // Three values change form: the asset index digest goes to lower case, the +0000 offset
    // becomes Z, and 51.5 seconds becomes 51.500 with its +02:00 offset kept.
    EXPECT_TRUE(text->starts_with(
        R"({"id":"1.20.1","type":"release","time":"2023-06-12T15:25:51.500+02:00","releaseTime":"2023-06-12T13:25:51Z","inheritsFrom":"1.20","minimumLauncherVersion":21,"javaVersion":{"component":"java-runtime-gamma","majorVersion":17},"assetIndex":{"id":"5","totalSize":615,"url":"https://p/5.json","size":444,"sha1":"da39a3ee5e6b4b0d3255bfef95601890afd80709"},"assets":"5","complianceLevel":1,"downloads":)"))
        << *text;
    // The text is not the input's, so the round trip is judged on the records. Writing the second
    // record must then give the same bytes, which shows that the written form is stable.
    VersionMetadata second = read_doc(*text);
    EXPECT_EQ(second, first);
    EXPECT_EQ(version_metadata_json(second).value(), *text);
}

TEST(VersionWriter, WritesTheFileInPlaceOfAnyOld) {
    test_kit::TempDir dir("moj-writer");
    // Neither versions nor 1.20.1 exists yet, so the writer has to make the missing folders.
    fs::path file = dir.path() / "versions" / "1.20.1" / "1.20.1.json";
    VersionMetadata meta = read_doc(kFull);
    ASSERT_TRUE(write_version_metadata(file, meta));
    EXPECT_EQ(platform::read_file(file).value(), version_metadata_json(meta).value());

    // A shorter document replaces the longer one whole, and no temporary file stays behind.
    ASSERT_TRUE(write_version_metadata(file, read_doc(R"({"id":"1.20.1"})")));
    EXPECT_EQ(platform::read_file(file).value(), R"({"id":"1.20.1"})");
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
}

TEST(VersionWriter, RefusesPathsThatAreNotUtf8) {
    VersionMetadata meta = read_doc(
        R"({"id":"x","libraries":[{"name":"a:b:c","downloads":{"artifact":{"url":"u"}}},{"name":"a:b:d","downloads":{"classifiers":{"natives-linux":{"url":"u"}}}}]})");
    // The paths are spoiled on the record after reading. The byte 0xff occurs nowhere in UTF-8,
    // and 0xc3 below must be followed by a continuation byte, which "(" is not. The reported place
    // stops at the artifact here, but goes on to .path for a classifier.
    meta.libraries[0].downloads.artifact->path = fs::path("bad\xff.jar");
    EXPECT_EQ(version_metadata_json(meta).error().to_string(),
              "libraries[0].downloads.artifact: path contains invalid UTF-8 characters");
    // Library 0 has to be mended first, as its error would otherwise hide the one in library 1.
    meta.libraries[0].downloads.artifact->path = fs::path("good.jar");
    meta.libraries[1].downloads.classifiers.at("natives-linux").path = fs::path("\xc3(.jar");
    EXPECT_EQ(version_metadata_json(meta).error().to_string(),
              "libraries[1].downloads.classifiers.natives-linux.path: path contains invalid UTF-8 "
              "characters");

    test_kit::TempDir dir("moj-writer");
    fs::path file = dir.path() / "x.json";
    // The same message comes back wrapped with the target file as its origin.
    auto r = write_version_metadata(file, meta);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().debug(),
              "Internal { error: Json(\"libraries[1].downloads.classifiers.natives-linux.path: "
              "path contains invalid "
              "UTF-8 characters\"), origin: \"" +
                  file.string() + "\" }");
    // The folder was there beforehand, so its being empty shows that neither the file nor a
    // temporary one was left.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(VersionWriter, NamesTheFolderOrFileItCouldNotMake) {
    test_kit::TempDir dir("moj-writer");
    // A regular file sits where a folder is needed. The error names the folder that could not be
    // made, not the JSON file inside it, and carries the system's error code, which is 20 on
    // Linux.
    ASSERT_TRUE(platform::atomic_replace(dir.path() / "plain", "x"));
    auto no_folder =
        write_version_metadata(dir.path() / "plain" / "v" / "v.json", read_doc(R"({"id":"v"})"));
    ASSERT_FALSE(no_folder);
    const auto& internal = std::get<BaseError::Internal>(no_folder.error().value);
    EXPECT_EQ(internal.origin, (dir.path() / "plain" / "v").string());
    ASSERT_NE(internal.error.get<std::error_code>(), nullptr);
    EXPECT_EQ(*internal.error.get<std::error_code>(), std::errc::not_a_directory);
    EXPECT_EQ(no_folder.error().debug(),
              "Internal { error: Os { code: 20, message: \"Not a directory\" }, origin: \"" +
                  internal.origin + "\" }");

    // Here the parent folder is fine but the target name belongs to a folder, so the origin is the
    // target itself.
    fs::create_directories(dir.path() / "taken");
    auto no_file = write_version_metadata(dir.path() / "taken", read_doc(R"({"id":"v"})"));
    ASSERT_FALSE(no_file);
    EXPECT_EQ(std::get<BaseError::Internal>(no_file.error().value).origin,
              (dir.path() / "taken").string());
    EXPECT_EQ(std::get<BaseError::Internal>(no_file.error().value).error.text(), "Is a directory");
}

// A write that the system refuses part way names where the writer was; run in a child so the
// file size limit touches nothing else.
TEST(VersionWriter, ReportsAFailedWriteWithItsPlace) {
    test_kit::TempDir dir("moj-writer");
    std::string doc = R"({"id":"big","libraries":[)";
    // Each library takes about 35 bytes, so 300 of them give over 10,000 bytes, enough to pass the
    // 8 KiB at which the writer's buffer goes out.
    for (int i = 0; i < 300; ++i)
        doc += (i ? "," : "") + std::string(R"({"name":"org.example:library:)") +
               std::to_string(i) + R"("})";
    doc += "]}";
    VersionMetadata meta = read_doc(doc);
    fs::path file = dir.path() / "big.json";
    // The child has its own copy of the test's state, so its result must come back as text through
    // this pipe.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // By default SIGXFSZ would end the child at the limit. With the signal ignored, the write
    // fails with "File too large" and the writer can report it.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes is half the buffer, so the first flush can't go out whole. The limit applies
        // to files and doesn't hinder the pipe.
        struct rlimit limit {
            4096, 4096
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto r = write_version_metadata(file, meta);
        // The child leaves through _exit, which runs no destructors, so it doesn't remove the
        // temporary folder that the parent still checks.
        std::string text = r ? "written" : r.error().debug();
        (void)!::write(out[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent has closed its own write end, without which read would never see the end of the
    // data. It reads to the end before waiting, so the child can't block on a full pipe.
    std::string got;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        got.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The buffer goes out once the name that fills 8 KiB is written, and the limit stops it.
    auto text = version_metadata_json(meta);
    int full = 0;
    // Offset just past the name's closing quote: 8 for "library:", 1 for the quote, plus the
    // digits. Including the quote in the search keeps library 2 from matching library 20.
    auto end_of_name = [&](int i) {
        return text->find("library:" + std::to_string(i) + "\"") + 9 + std::to_string(i).size();
    };
    while (end_of_name(full) < 8192) ++full;
    // Library 235's name closes at byte 8173 and library 236's at 8208, so 236 is the first to
    // reach 8192 and the one the error must name.
    EXPECT_EQ(got, "Internal { error: Json(\"libraries[" + std::to_string(full) +
                       "].name: File too large\"), origin: \"" + file.string() + "\" }");
    // Part of the document may have been written, but nothing appears under the final name.
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace mossbell
