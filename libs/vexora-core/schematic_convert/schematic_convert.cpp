#include "vexora-core/schematic_convert/schematic_convert.hpp"

#include <fmt/format.h>

#include <array>

#include "nbt/gunzip.hpp"
#include "nbt/gzip.hpp"
#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {

namespace {

// Files come from the web: a few kilobytes of gzip can claim gigabytes.
constexpr std::size_t kMaxInflatedBytes = std::size_t{1} << 30;
// Every structure file this converter writes lists up to one element per cell, so a List as
// long as the cell limit must read back.
constexpr nbt::ReadLimits kSchematicReadLimits{static_cast<std::int64_t>(kMaxSchematicCells),
                                               nbt::kMaxTreeBytes};

// A format whose file lists one element per cell goes straight between raw NBT and the model
// (`read_raw`, `write_raw`): its tree would take gigabytes at the cell limit.
struct Format {
    std::string_view name;
    CoreResult<SchematicData> (*read)(const nbt::Compound&);
    CoreResult<nbt::Compound> (*write)(const SchematicData&);
    CoreResult<SchematicData> (*read_raw)(std::string_view, const nbt::ReadLimits&) = nullptr;
    CoreResult<std::string> (*write_raw)(const SchematicData&) = nullptr;
};

constexpr std::array<Format, 4> kFormats{{
    {"nbt", read_structure_nbt, write_structure_nbt, read_structure_nbt_bytes,
     write_structure_nbt_bytes},
    {"schem", read_sponge_schem, write_sponge_schem},
    {"litematic", read_litematic, write_litematic},
    {"schematic", read_classic_schematic, write_classic_schematic},
}};

const Format* find_format(std::string_view name) {
    for (const Format& format : kFormats)
        if (format.name == name) return &format;
    return nullptr;
}

bool cancelled(const runtime::StopToken& cancel) { return cancel.stop_requested(); }

void report(const runtime::ProgressSink<>& progress, std::uint64_t current) {
    if (progress) progress({current, 100});
}

// `inflated` (what `raw` views, when the file was gzip) is released as soon as it is not needed.
CoreResult<SchematicData> read_model(const Format& source, std::string_view raw,
                                     std::string& inflated) {
    if (source.read_raw != nullptr) return source.read_raw(raw, kSchematicReadLimits);
    // The parsed tree is released once the model holds what it needs.
    auto tree = nbt::read_tree(raw, kSchematicReadLimits);
    if (!tree) return std::unexpected(schematic_nbt_error(source.name, tree.error()));
    std::string().swap(inflated);
    return source.read(tree->compound);
}

CoreResult<std::string> encode_model(const Format& target, SchematicData model) {
    if (target.write_raw != nullptr) return target.write_raw(model);
    auto root = target.write(model);
    if (!root) return std::unexpected(root.error());
    model = SchematicData{};
    auto bytes = nbt::write_tree("", *root);
    if (!bytes) return std::unexpected(schematic_encode_error(target.name, bytes.error()));
    return std::move(*bytes);
}

}  // namespace

CoreError schematic_nbt_error(std::string_view format, const std::string& error) {
    return CoreError::modpack(fmt::format("invalid .{} schematic: {}", format, error));
}

CoreError schematic_encode_error(std::string_view format, const std::string& error) {
    return CoreError::modpack(fmt::format("could not encode .{} schematic: {}", format, error));
}

CoreResult<std::string> convert_schematic_bytes(std::string_view data, std::string_view from,
                                                std::string_view to,
                                                const runtime::StopToken& cancel,
                                                const runtime::ProgressSink<>& progress) {
    if (from == to) return std::string(data);
    const Format* source = find_format(from);
    const Format* target = find_format(to);
    if (source == nullptr || target == nullptr)
        return std::unexpected(CoreError::modpack(
            fmt::format("conversion from .{} to .{} is not supported", from, to)));

    if (cancelled(cancel)) return std::unexpected(CoreError::cancelled());
    report(progress, 0);

    // One layer only: gzip inside gzip is left for the NBT reader to refuse.
    std::string inflated;
    std::string_view raw = data;
    if (nbt::looks_gzipped(data)) {
        auto out = nbt::gunzip(data, kMaxInflatedBytes);
        if (!out)
            return std::unexpected(
                CoreError::modpack(fmt::format("invalid compressed schematic: {}", out.error())));
        inflated = std::move(*out);
        raw = inflated;
    }

    auto model = read_model(*source, raw, inflated);
    if (!model) return std::unexpected(model.error());
    std::string().swap(inflated);

    if (cancelled(cancel)) return std::unexpected(CoreError::cancelled());
    report(progress, 50);

    auto encoded = encode_model(*target, std::move(*model));
    if (!encoded) return std::unexpected(encoded.error());

    if (cancelled(cancel)) return std::unexpected(CoreError::cancelled());
    report(progress, 90);

    auto compressed = nbt::gzip(*encoded);
    if (!compressed)
        return std::unexpected(CoreError::modpack(
            fmt::format("could not compress schematic: {}", compressed.error())));
    report(progress, 100);
    return std::move(*compressed);
}

}  // namespace vexora
