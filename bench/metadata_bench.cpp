// Reading a game version's asset index through our typed reader, beside an untyped parse of the
// same bytes by nlohmann/json as the yardstick.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "mossbell/moj_assets.hpp"

namespace {

// Laid out as the game's service writes it: a space after each colon and comma.
std::string asset_index_text(int n) {
    std::string s = R"({"objects": {)";
    for (int k = 0; k < n; ++k) {
        if (k) s += ", ";
        s += fmt::format(
            R"("minecraft/sounds/mob/creature{}/step{}.ogg": {{"hash": "{:040x}", "size": {}}})",
            k % 97, k, static_cast<unsigned long long>(k) * 0x9E3779B97F4A7C15ull, 1000 + k * 37);
    }
    return s + "}}";
}

constexpr int kObjects = 4000;

void BM_AssetIndexTyped(benchmark::State& state) {
    const std::string text = asset_index_text(kObjects);
    for (auto _ : state) {
        auto r = mossbell::read_asset_index(text);
        if (!r || r->objects.size() != kObjects) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AssetIndexTyped);

// The installer's way in: an open file through the reader's own buffer.
void BM_AssetIndexTypedFile(benchmark::State& state) {
    const std::string text = asset_index_text(kObjects);
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    for (auto _ : state) {
        std::rewind(f);
        auto r = mossbell::read_asset_index(f);
        if (!r) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
    std::fclose(f);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AssetIndexTypedFile);

void BM_AssetIndexNlohmann(benchmark::State& state) {
    const std::string text = asset_index_text(kObjects);
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AssetIndexNlohmann);

}  // namespace
BENCHMARK_MAIN();
