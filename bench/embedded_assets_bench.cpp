// The embedded front end served from its Brotli streams: decoding every file of the table once,
// as a first page load asks for them, and the largest file alone (the main script), each against
// copying the same decoded bytes (what serving them stored plain would cost at least).
// Also printed: the table's stored and decoded totals.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/embed/embedded_assets.hpp"

namespace {

// One asset after decoding. It holds its own copy of the path, so an entry stays usable whatever
// the embedded table hands out.
struct Decoded {
    std::string path;
    std::string bytes;
};

// Decodes the table on the first call and keeps the result for the life of the process; later
// calls return the same vector, so references into it stay valid.
const std::vector<Decoded>& decoded_table() {
    static const std::vector<Decoded> files = [] {
        std::vector<Decoded> out;
        for (const auto& file : frontend::embedded_asset_files()) {
            auto got = frontend::find_embedded_asset(file.path);
            // A path whose lookup yields nothing is left out, so the benchmarks below only ask for
            // paths that have already decoded once.
            if (got) out.push_back({std::string(file.path), std::move(got->bytes)});
        }
        return out;
    }();
    return files;
}

// Linear scan that needs at least one decoded file, since it starts from front(). The strict
// comparison keeps the first of equals: sizes 10, 40, 40 pick the second entry.
const Decoded& largest() {
    const Decoded* best = &decoded_table().front();
    for (const auto& file : decoded_table())
        if (file.bytes.size() > best->bytes.size()) best = &file;
    return *best;
}

void BM_DecodeWholeTable(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& file : decoded_table()) {
            auto got = frontend::find_embedded_asset(file.path);
            benchmark::DoNotOptimize(got);
            // Counts decoded bytes, not stored ones, so the throughput compares directly with the
            // copying benchmark's.
            bytes += got->bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_CopyWholeTable(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& file : decoded_table()) {
            std::string copy = file.bytes;
            // Passing the buffer's address keeps the compiler from dropping a copy that nothing
            // reads.
            benchmark::DoNotOptimize(copy.data());
            bytes += copy.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_DecodeLargestFile(benchmark::State& state) {
    // Looked up before the loop, so the scan is not timed.
    const Decoded& file = largest();
    for (auto _ : state) {
        auto got = frontend::find_embedded_asset(file.path);
        benchmark::DoNotOptimize(got);
    }
    // Every iteration handles the same file, so the total is a product: 10 iterations over 500
    // bytes report 5000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
    state.SetLabel(file.path);
}

void BM_CopyLargestFile(benchmark::State& state) {
    const Decoded& file = largest();
    for (auto _ : state) {
        std::string copy = file.bytes;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
    state.SetLabel(file.path);
}

BENCHMARK(BM_DecodeWholeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWholeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLargestFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLargestFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::size_t stored = 0, decoded = 0;
    for (const auto& file : frontend::embedded_asset_files()) stored += file.stored.size();
    // This call also fills the cached table before any benchmark runs, which keeps the first
    // decoding out of the timings.
    for (const auto& file : decoded_table()) decoded += file.bytes.size();
    std::printf("embedded files: %zu, stored %zu bytes, decoded %zu bytes\n",
                frontend::embedded_asset_files().size(), stored, decoded);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
