// schematic-convert-bench FILE FORMAT: converts one schematic file once, in this process, and
// prints cells/s, non-air blocks/s, the wall time and the peak resident memory of the
// conversion, then the zlib floor: inflating the input plus deflating the output's NBT at
// level 6, the least any converter of these gzip formats must do.
#include <fmt/format.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "nbt/gunzip.hpp"
#include "nbt/tree_reader.hpp"
#include "platform/path_text.hpp"
#include "platform/resident_memory.hpp"
#include "vexora-core/schematic_convert/schematic_convert.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

long peak_rss_kib() { return static_cast<long>(platform::peak_resident_bytes() / 1024); }

// Deflate at level 6 into a scratch buffer; only the time matters.
void deflate_level6(const std::string& bytes) {
    uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(bound, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 6);
}

vexora::CoreResult<vexora::SchematicData> read_model(const std::string& from,
                                                     const nbt::Compound& root) {
    if (from == "nbt") return vexora::read_structure_nbt(root);
    if (from == "schem") return vexora::read_sponge_schem(root);
    if (from == "litematic") return vexora::read_litematic(root);
    return vexora::read_classic_schematic(root);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE FORMAT\n", argv[0]);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    const std::string to = argv[2];
    std::string from = platform::path_text(file.extension());
    if (!from.empty()) from.erase(0, 1);
    const std::string input = slurp(file);

    const auto start = Clock::now();
    auto output = vexora::convert_schematic_bytes(input, from, to, {}, {});
    const double wall = seconds_since(start);
    const long rss = peak_rss_kib();
    if (!output) {
        std::fprintf(stderr, "%s\n", output.error().message().c_str());
        return 1;
    }

    // Not timed: the build's size, and the inputs of the floor.
    const auto raw_in = nbt::gunzip(input, std::size_t{1} << 31);
    const auto raw_out = nbt::gunzip(*output, std::size_t{1} << 31);
    if (!raw_in || !raw_out) {
        std::fprintf(stderr, "not gzip\n");
        return 1;
    }
    auto tree = nbt::read_tree(*raw_in);
    if (!tree) {
        std::fprintf(stderr, "%s\n", tree.error().c_str());
        return 1;
    }
    auto model = read_model(from, tree->compound);
    if (!model) {
        std::fprintf(stderr, "%s\n", model.error().message().c_str());
        return 1;
    }
    std::uint64_t cells = model->blocks.size(), non_air = 0;
    for (auto index : model->blocks) non_air += model->palette[index].name != "minecraft:air";

    const auto floor_start = Clock::now();
    (void)nbt::gunzip(input, std::size_t{1} << 31);
    deflate_level6(*raw_out);
    const double floor = seconds_since(floor_start);

    std::printf(
        "%s -> %s: %.3f s, %.1f Mcells/s, %.1f M non-air/s, peak %.0f MiB, floor %.3f s (%.2fx)\n",
        from.c_str(), to.c_str(), wall, static_cast<double>(cells) / wall / 1e6,
        static_cast<double>(non_air) / wall / 1e6, static_cast<double>(rss) / 1024.0, floor,
        wall / floor);
    return 0;
}
