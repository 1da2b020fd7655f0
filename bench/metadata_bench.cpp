// Reading a game version's asset index through our typed reader, beside an untyped parse of the
// same bytes by nlohmann/json as the yardstick.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "mossbell/moj_records/assets.hpp"
#include "mossbell/moj_records/version.hpp"

namespace {

// Laid out as the game's service writes it: a space after each colon and comma.
std::string asset_index_text(int n) {
    // The raw string keeps its quotes as they stand, and its two open braces are closed together
    // by the return below.
    std::string s = R"({"objects": {)";
    for (int k = 0; k < n; ++k) {
        // The separator goes before every entry but the first, so no trailing comma is left, which
        // JSON would reject.
        if (k) s += ", ";
        // Doubled braces print as single ones. k appears in the path, so no two keys collide and n
        // entries parse to n objects. For k = 1 the entry is creature1/step1.ogg with size 1037,
        // and its hash is the 16 digits 9e3779b97f4a7c15 after 24 zeros; larger k wrap modulo
        // 2^64.
        s += fmt::format(
            R"("minecraft/sounds/mob/creature{}/step{}.ogg": {{"hash": "{:040x}", "size": {}}})",
            k % 97, k, static_cast<unsigned long long>(k) * 0x9E3779B97F4A7C15ull, 1000 + k * 37);
    }
    return s + "}}";
}

// Shared by the typed, file and nlohmann runs, so their byte rates are measured over the same
// text.
constexpr int kObjects = 4000;

// The text is built before the loop and so stays out of the timing. The result lives inside the
// loop body, so freeing it is part of each pass.
void BM_AssetIndexTyped(benchmark::State& state) {
    const std::string text = asset_index_text(kObjects);
    for (auto _ : state) {
        auto r = mossbell::read_asset_index(text);
        // The error test comes first, so objects is read only from a good result. The count check
        // keeps a reader that drops entries from passing as a fast one.
        if (!r || r->objects.size() != kObjects) state.SkipWithError("read failed");
        // Without this the compiler could drop work whose result is not used.
        benchmark::DoNotOptimize(r);
    }
    // Bytes per pass times passes, from which the library prints a rate that can be set beside the
    // other readers'.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AssetIndexTyped);

// The installer's way in: an open file through the reader's own buffer.
void BM_AssetIndexTypedFile(benchmark::State& state) {
    const std::string text = asset_index_text(kObjects);
    // tmpfile opens for both writing and reading, and the file disappears when it is closed.
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    for (auto _ : state) {
        // In the first pass this also makes the switch from writing to reading, which C requires a
        // positioning call for. Later passes need it because the one before left the position
        // further on.
        std::rewind(f);
        auto r = mossbell::read_asset_index(f);
        if (!r) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
    std::fclose(f);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AssetIndexTypedFile);

// parse throws on malformed text instead of returning an error, so there is no result to test
// here.
void BM_AssetIndexNlohmann(benchmark::State& state) {
    const std::string text = asset_index_text(kObjects);
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AssetIndexNlohmann);
// A modern version JSON the size of a current release: conditional arguments, downloads,
// logging, and libraries with artifacts, natives classifiers and operating-system rules.
std::string version_text() {
    std::string libs;
    // Library k = 4 gets the path org/example/lib4/1.4/lib4-1.4.jar and size 10004. Every fourth
    // one, 20 of the 80, carries a rule.
    for (int k = 0; k < 80; ++k) {
        if (k) libs += ",";
        std::string rules =
            k % 4 == 0 ? R"(,"rules":[{"action":"allow","os":{"name":"linux"}}])" : "";
        // Numbered arguments let k fill several places. The rules text in {3} brings its own
        // leading comma, so an empty one still leaves a valid object.
        libs += fmt::format(
            R"({{"downloads":{{"artifact":{{"path":"org/example/lib{0}/1.{0}/lib{0}-1.{0}.jar","sha1":"{1:040x}","size":{2},)"
            R"("url":"https://libraries.example.invalid/org/example/lib{0}/1.{0}/lib{0}-1.{0}.jar"}}}},)"
            R"("name":"org.example:lib{0}:1.{0}"{3}}})",
            k, static_cast<unsigned long long>(k) * 0x9E3779B97F4A7C15ull, 10000 + k, rules);
    }
    // The first piece is made a std::string because two literals cannot be joined with +. Raw
    // strings leave backslashes alone, so the pattern ^10\\. reaches the parser with two of them
    // and JSON decodes it to ^10\. with one.
    return std::string(
               R"({"arguments":{"game":["--username","${auth_player_name}","--version","${version_name}",)") +
           R"({"rules":[{"action":"allow","features":{"is_demo_user":true}}],"value":"--demo"},)" +
           R"({"rules":[{"action":"allow","features":{"has_custom_resolution":true}}],"value":["--width","${resolution_width}","--height","${resolution_height}"]}],)" +
           R"("jvm":[{"rules":[{"action":"allow","os":{"name":"osx"}}],"value":["-XstartOnFirstThread"]},)" +
           R"({"rules":[{"action":"allow","os":{"name":"windows","version":"^10\\."}}],"value":["-Dos.name=Windows 10"]},)" +
           R"("-Djava.library.path=${natives_directory}","-cp","${classpath}"]},)" +
           R"("assetIndex":{"id":"5","sha1":"e2c5c2a2a4a4d1f5b2e3c4d5e6f708192a3b4c5d","size":412000,"totalSize":620000000,"url":"https://example.invalid/5.json"},)" +
           R"("assets":"5","complianceLevel":1,"downloads":{"client":{"sha1":"0c3ec587af28e5a785c0b4a7b8a30f9a8f78f838","size":23028225,"url":"https://example.invalid/client.jar"}},)" +
           R"("id":"1.20.1","javaVersion":{"component":"java-runtime-gamma","majorVersion":17},"libraries":[)" +
           libs +
           R"(],"logging":{"client":{"argument":"-Dlog4j.configurationFile=${path}","file":{"id":"client-1.12.xml","sha1":"bd65e7d2e3c237be76cfbef4c2405033d7f91521","size":888,"url":"https://example.invalid/client-1.12.xml"},"type":"log4j2-xml"}},)" +
           R"("mainClass":"net.minecraft.client.main.Main","minimumLauncherVersion":21,"releaseTime":"2023-06-12T13:25:51+00:00","time":"2023-06-12T13:25:51+00:00","type":"release"})";
}

void BM_VersionTyped(benchmark::State& state) {
    const std::string text = version_text();
    for (auto _ : state) {
        auto r = mossbell::deserialize_VersionMetadata_body(text);
        if (!r) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_VersionTyped);

void BM_VersionNlohmann(benchmark::State& state) {
    const std::string text = version_text();
    // The parsed value is a temporary that dies at the end of the statement, so its release is
    // timed here too.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_VersionNlohmann);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
