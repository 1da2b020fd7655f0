/*
 * Settles a local file's pack kind in two stages: the file name is tried first, and only when it
 * decides nothing is the archive opened and its entry names walked once. The walk merely gathers
 * flags, and the choice among them is made after it ends, so the order of entries in the zip has
 * no effect. Entry contents are never read.
 */
#include "vexora-core/modpack/pack_detect.hpp"

#include <string_view>

#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

namespace {

// Has to match the start of open_pack_archive's error text; if the two drift apart, that text is
// passed on whole.
constexpr std::string_view kOpenPrefix = "open modpack archive: ";

bool has_mrpack_extension(const std::filesystem::path& file) {
    const std::string name = platform::path_text(file.filename());
    const std::size_t dot = name.rfind('.');
    // The last dot decides, so "a.zip.mrpack" counts, while a file named just ".mrpack" has its
    // only dot at 0 and does not.
    if (dot == std::string::npos || dot == 0) return false;
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    // The length test also keeps the index into kMrpack below within its six characters.
    if (!utf8::is_well_formed(extension) || extension.size() != 6) return false;
    constexpr std::string_view kMrpack = "mrpack";
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kMrpack[i]) return false;
    }
    return true;
}

}  // namespace

CoreResult<DetectedPackFile> detect_pack_kind(const std::filesystem::path& file) {
    if (has_mrpack_extension(file)) return DetectedPackFile{"mrpack", "modrinth", false};
    auto bytes = PackBytes::open_file(file);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    auto archive = open_pack_archive(std::move(*bytes));
    if (!archive) {
        std::string_view why = archive.error().text();
        // Swaps one prefix for the other: "open modpack archive: X" is reported as "not a valid
        // zip: X".
        if (why.starts_with(kOpenPrefix)) why.remove_prefix(kOpenPrefix.size());
        return std::unexpected(CoreError::modpack("not a valid zip: " + std::string(why)));
    }
    bool pack_toml = false, unsup_toml = false, manifest = false, modrinth_index = false;
    auto visited = visit_pack_entries(
        *archive,
        [&](const ArchiveEntry& entry, const EntryReader&) -> CoreResult<bool> {
            // True means "go on to the next entry", so a skipped entry never ends the visit; false
            // would.
            if (entry.encrypted || !entry_stays_inside(entry.name)) return true;
            std::string name = entry.name;
            // Entries may be stored with backslashes: "pack\pack.toml" becomes "pack/pack.toml",
            // whose base is "pack.toml".
            for (char& c : name)
                if (c == '\\') c = '/';
            const std::size_t slash = name.rfind('/');
            const std::string_view base = slash == std::string::npos
                                              ? std::string_view(name)
                                              : std::string_view(name).substr(slash + 1);
            pack_toml |= base == "pack.toml";
            unsup_toml |= base == "unsup.toml";
            manifest |= base == "manifest.json";
            modrinth_index |= base == "modrinth.index.json";
            return true;
        },
        true);
    if (!visited) return std::unexpected(std::move(visited.error()));
    // An unsup.toml matters only beside a pack.toml; alone it leaves the file unrecognized.
    if (pack_toml) return DetectedPackFile{"packwiz", std::nullopt, unsup_toml};
    if (modrinth_index) return DetectedPackFile{"mrpack", "modrinth", false};
    if (manifest) return DetectedPackFile{"curseforge", "curseforge", false};
    return std::unexpected(CoreError::modpack(
        "unrecognized pack file (expected a packwiz, CurseForge, or Modrinth pack)"));
}

}  // namespace vexora
