// The NBT layer on a generated 10 MiB level.dat-like file gzipped at level 6:
//   (a) zlib inflating the file alone: the floor for any reader of the file;
//   (b) read_level_data on the file (the cursor reads the summary keys and skips the rest);
//   (c) the tree reader on the inflated bytes; (d) the writer on that tree.
// Also printed: the tree's heap against its input, and `gzip -dc` of the file.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nbt/gunzip.hpp"
#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "platform/process.hpp"
#include "platform/process_id.hpp"
#include "test_archives/archives.hpp"
#include "vexora-core/world/level_data.hpp"

namespace {

// The limit handed to gunzip, 268,435,456 bytes, far above what the fixture inflates to.
constexpr std::size_t kInflateLimit = 256u * 1024 * 1024;

// Small summary values come first, then the bulk: many small compounds, two large arrays, a deep
// chain and a long list of strings, so different costs of reading and writing all take part.
nbt::Compound make_data() {
    nbt::Compound data;
    data.add("LevelName", std::string("Benchmark World"));
    // The fixed-width types matter, as they decide which kind of number is stored; a plain literal
    // would leave that to overload choice.
    data.add("LastPlayed", std::int64_t{1'700'000'000'000});
    data.add("GameType", std::int32_t{0});
    data.add("hardcore", std::int8_t{0});
    data.add("Difficulty", std::int8_t{2});
    nbt::Compound version;
    version.add("Name", std::string("1.20.4"));
    version.add("Id", std::int32_t{3700});
    data.add("Version", version);
    nbt::Compound gen;
    gen.add("seed", std::int64_t{-4'172'144'997'902'289'642});
    data.add("WorldGenSettings", gen);
    nbt::Compound player;
    player.add("playerGameType", std::int32_t{1});
    data.add("Player", player);

    // 20,000 compounds of strings, ints and short long arrays.
    std::vector<nbt::Value> entities;
    entities.reserve(20'000);
    // Each compound gets 13 entries: five strings, five ints and three arrays of three longs. For
    // i = 100 and k = 2 the string ends in 5 (100 % 97 + 2) and the int is 3102.
    for (int i = 0; i < 20'000; ++i) {
        nbt::Compound e;
        for (int k = 0; k < 5; ++k) {
            e.add("id" + std::to_string(k), "minecraft:entity_kind_" + std::to_string(i % 97 + k));
            e.add("n" + std::to_string(k), std::int32_t{i * 31 + k});
        }
        for (int k = 0; k < 3; ++k) e.add("uuid" + std::to_string(k), nbt::LongArray{i, -i, k});
        entities.push_back(std::move(e));
    }
    // The element kind is passed explicitly, beside the values; the vector is moved, which spares
    // a copy of 20,000 compounds.
    data.add("Entities", nbt::List::of(nbt::Kind::Compound, std::move(entities)));

    nbt::ByteArray bytes(2u * 1024 * 1024);
    // The product is cut to its low byte after the shift, so neighbouring values differ widely.
    // For i = 1 the shift gives 324,027, whose low byte 187 is stored as -69.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::int8_t>((i * 2654435761u) >> 13);
    data.add("Blocks", std::move(bytes));
    nbt::IntArray ints(256u * 1024);
    // The product is computed in size_t and narrowed to 32 bits, so from i = 53,021 on it passes
    // the int32 maximum and wraps, which gives negative values too.
    for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = static_cast<std::int32_t>(i * 40503u);
    data.add("Heights", std::move(ints));

    // A 400-deep chain of compounds, built from the inside out.
    nbt::Compound chain;
    chain.add("leaf", std::int32_t{400});
    // The leaf compound and 399 wrappers make 400 levels. Each wrapper takes over the chain by
    // move and then becomes the chain, so no level is copied and the moved-from variable is
    // refilled before its next use.
    for (int depth = 399; depth > 0; --depth) {
        nbt::Compound outer;
        outer.add("depth", std::int32_t{depth});
        outer.add("next", std::move(chain));
        chain = std::move(outer);
    }
    data.add("Chain", std::move(chain));

    std::vector<nbt::Value> names;
    names.reserve(50'000);
    // Characters of two and three UTF-8 bytes make string handling do more than copy ASCII: the
    // first name has 9 characters in 17 bytes.
    for (int i = 0; i < 50'000; ++i) names.emplace_back("Größe→" + std::to_string(i) + "日本");
    data.add("Names", nbt::List::of(nbt::Kind::String, std::move(names)));
    return data;
}

double mib(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The best of five runs of `gzip -dc file > /dev/null`, in milliseconds; negative when gzip fails.
double gzip_dc_ms(const std::filesystem::path& file) {
    // A negative value stands for no run yet, so the first good run is taken whatever its time.
    double best = -1;
    for (int run = 0; run < 5; ++run) {
        const std::vector<std::string> argv{"gzip", "-dc", platform::path_text(file)};
        platform::SpawnOptions options;
        // The output is discarded, so no pipe or terminal slows gzip down.
        options.stdout_ = platform::Stdio::null_device();
        // Started before the spawn, so the figure includes starting the process, unlike the
        // in-process benchmarks below.
        const auto start = std::chrono::steady_clock::now();
        auto child = platform::spawn(argv, options);
        if (!child) return -1;
        const auto status = child->wait();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // One failed run discards the earlier ones too, and the caller then prints that gzip is
        // not available.
        if (!status || *status != 0) return -1;
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // The process id keeps runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() /
        platform::path_from_text("nbt_bench_" + std::to_string(platform::current_process_id()));
    std::filesystem::create_directories(folder);
    nbt::Compound root;
    // The fixture is one compound named Data under a root with an empty name.
    root.add("Data", make_data());
    auto raw = nbt::write_tree("", root);
    if (!raw) {
        std::fprintf(stderr, "fixture: %s\n", raw.error().c_str());
        return 1;
    }
    const std::string packed = test_kit::gzip(*raw);
    const auto file = folder / "level.dat";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read back below.
    std::ofstream(file, std::ios::binary)
        .write(packed.data(), static_cast<std::streamsize>(packed.size()));
    std::printf("fixture: %.2f MiB of NBT, %.2f MiB gzipped at level 6\n", mib(raw->size()),
                mib(packed.size()));

    // Tried once before timing, so that benchmark b does not measure a quick failure.
    if (!vexora::read_level_data(folder)) {
        std::fprintf(stderr, "read_level_data gave no record for the fixture\n");
        return 1;
    }

    // The tree's heap against its input, from glibc's count of bytes in use.
    {
        // The tree is still alive at the second reading, so the difference is what it holds, not
        // what the reader used and gave back. The block then frees it before the timings start.
        const auto before = mallinfo2().uordblks;
        auto tree = nbt::read_tree(*raw);
        const auto after = mallinfo2().uordblks;
        std::printf("tree: %.2f MiB of heap for %.2f MiB of NBT (%.2fx)\n", mib(after - before),
                    mib(raw->size()),
                    static_cast<double>(after - before) / static_cast<double>(raw->size()));
    }
    const double gzip_ms = gzip_dc_ms(file);
    if (gzip_ms >= 0)
        std::printf("gzip -dc: %.2f ms (best of 5)\n", gzip_ms);
    else
        std::printf("gzip -dc: not available\n");

    // All four benchmarks report their rate over this inflated size, even those that start from
    // the smaller gzipped file, so the rates compare directly.
    const std::size_t inflated_size = raw->size();
    // The lambdas are only registered here and run later in main, so what they capture by
    // reference must live until then. Reading the file is part of each pass.
    benchmark::RegisterBenchmark("a_inflate_file", [&](benchmark::State& state) {
        for (auto _ : state) {
            auto bytes = platform::read_file(file);
            auto out = nbt::gunzip(*bytes, kInflateLimit);
            benchmark::DoNotOptimize(out);
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * inflated_size));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("b_read_level_data", [&](benchmark::State& state) {
        for (auto _ : state) {
            auto data = vexora::read_level_data(folder);
            benchmark::DoNotOptimize(data);
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * inflated_size));
    })->Unit(benchmark::kMillisecond);
    // Starts from the bytes already in memory, so neither file reading nor inflating is counted.
    benchmark::RegisterBenchmark("c_tree_reader", [&](benchmark::State& state) {
        for (auto _ : state) {
            auto tree = nbt::read_tree(*raw);
            benchmark::DoNotOptimize(tree);
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * inflated_size));
    })->Unit(benchmark::kMillisecond);
    // Parsed once outside the benchmark, so only writing is timed. It stays in main's scope
    // because the lambda below refers to it.
    const auto tree = nbt::read_tree(*raw);
    benchmark::RegisterBenchmark("d_writer", [&](benchmark::State& state) {
        for (auto _ : state) {
            auto bytes = nbt::write_tree(tree->name, tree->compound);
            benchmark::DoNotOptimize(bytes);
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * inflated_size));
    })->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the last benchmark, since a and b read the file anew in each pass.
    std::filesystem::remove_all(folder);
    return 0;
}
