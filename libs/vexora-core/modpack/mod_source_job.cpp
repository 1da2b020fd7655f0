/*
 * Decides for each content file whether an exported pack points to a platform or carries the file
 * itself, and builds the pack entry around that choice. A file is read first, since its bytes
 * serve both as the embedded content and as the input of the CurseForge hash. The jobs run in
 * parallel over one shared context that they only read.
 */
#include "vexora-core/modpack/mod_source_job.hpp"

#include <charconv>

#include "modplatform/client/hash_hex.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"

namespace vexora {

namespace {

// A signed 64-bit decimal: an optional "+" or "-", then at least one digit and nothing else.
std::optional<std::int64_t> decimal_id(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::string_view digits = *text;
    const bool negative = digits.front() == '-';
    // from_chars accepts a leading "-" but not a "+", so the plus must be dropped. A lone sign is
    // left empty and is rejected next.
    if (digits.front() == '+' || negative) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // The sign stays with the digits so that the smallest value still reads.
    const std::string_view number = negative ? std::string_view(*text) : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits that pass the loop can still be too large: 9223372036854775808 is one above the
    // maximum and gives nothing.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

packwiz::PackModSource decide_source(const ModSourceContext& context, const ModSourceItem& item,
                                     std::string_view bytes) {
    const auto provider = modplatform::provider_named(item.source);
    if (provider == modplatform::Provider::Curseforge) {
        const auto project = decimal_id(item.project_id);
        const auto file = decimal_id(item.version_id);
        // A CurseForge pointer needs both numbers, so an id that is absent or not a number embeds
        // the file.
        if (!project || !file) return packwiz::EmbeddedSource{};
        if (context.curseforge) {
            auto resolved = modplatform::curseforge_resolve_file(
                *context.curseforge, std::to_string(*project), std::to_string(*file));
            // Only a lookup that succeeds and reports a manual-only file embeds it. With no client
            // or a failed lookup, the pointer is still written, because the ids and the local hash
            // are enough for it.
            if (resolved && resolved->manual_only) return packwiz::EmbeddedSource{};
        }
        return packwiz::CurseforgeSource{modplatform::hash_hex("sha1", bytes), *project, *file};
    }
    if (provider == modplatform::Provider::Modrinth && item.project_id && item.version_id) {
        auto resolved = modplatform::modrinth_resolve_version(context.modrinth, *item.version_id);
        // Unlike CurseForge, this pointer takes its address and SHA-512 from the lookup, so a
        // failed lookup, an unknown version or a missing hash falls through to embedding.
        if (resolved && *resolved && (*resolved)->sha512 && !(*resolved)->sha512->empty())
            return packwiz::ModrinthSource{*item.project_id, *item.version_id, (*resolved)->url,
                                           *(*resolved)->sha512};
    }
    return packwiz::EmbeddedSource{};
}

std::string folder_of(std::string_view path) {
    // Both separators count: "mods/sub/a.jar" gives "mods/sub", and a bare "a.jar" gives "mods".
    const std::size_t last = path.find_last_of("/\\");
    if (last == std::string_view::npos) return "mods";
    return std::string(path.substr(0, last));
}

}  // namespace

std::optional<packwiz::PackMod> job_resolve_mod_source(const ModSourceContext& context,
                                                       const ModSourceItem& item) {
    std::error_code code;
    const std::filesystem::path file = context.game_dir / platform::path_from_text(item.path);
    if (!std::filesystem::is_regular_file(file, code)) return std::nullopt;
    auto bytes = platform::read_file(file);
    if (!bytes) return std::nullopt;

    packwiz::PackMod mod;
    mod.source = decide_source(context, item, *bytes);
    if (context.export_flavors) {
        if (const auto found = context.flavor_assignments.find(item.path);
            found != context.flavor_assignments.end())
            mod.flavors = found->second;
    }
    // An explicit setting for the path wins. Without one, a mod that has flavors still becomes
    // optional, switched on and with no description; a mod with neither gets no option.
    if (const auto found = context.optional.find(item.path); found != context.optional.end())
        mod.option = packwiz::PackModOption{found->second.description, found->second.default_on};
    else if (!mod.flavors.empty())
        mod.option = packwiz::PackModOption{std::string(), true};
    mod.folder = folder_of(item.path);
    mod.name = item.name.empty() ? item.filename : item.name;
    mod.filename = item.filename;
    mod.side = item.side == "client" || item.side == "server" ? item.side : "both";
    // Moved only now, because decide_source had to read the bytes first.
    mod.content = std::move(*bytes);
    return mod;
}

modplatform::PackResult<std::vector<std::optional<packwiz::PackMod>>> resolve_mod_sources(
    std::span<const ModSourceItem> items, std::size_t concurrency, const ModSourceContext& context,
    const runtime::StopToken& stop) {
    return modplatform::run_pack_parallel(
        items, concurrency,
        [&](std::size_t, const ModSourceItem& item,
            const runtime::StopToken& s) -> std::optional<packwiz::PackMod> {
            // A job that starts after a stop yields an empty slot, just as an unreadable file
            // does.
            if (s.stop_requested()) return std::nullopt;
            return job_resolve_mod_source(context, item);
        },
        {}, stop);
}

}  // namespace vexora
