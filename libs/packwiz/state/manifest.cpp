#include "packwiz/state/manifest.hpp"

#include <cstdint>
#include <system_error>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"

namespace packwiz {

modplatform::PackResult<Manifest> parse_manifest(std::string_view text) {
    auto manifest = json::read_text<Manifest>(text);
    if (!manifest)
        return std::unexpected(
            modplatform::PackwizError::other("parse manifest: " + manifest.error().to_string()));
    return std::move(*manifest);
}

std::string manifest_text(const Manifest& manifest) {
    return json::to_text(manifest, json::Layout::Pretty);
}

std::string manifest_compact_text(const Manifest& manifest) {
    return json::to_text(manifest, json::Layout::Compact);
}

modplatform::PackResult<Manifest> load_manifest(const std::filesystem::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) {
        if (bytes.error() == std::errc::no_such_file_or_directory) return Manifest{};
        return std::unexpected(modplatform::PackwizError::io(path, bytes.error()));
    }
    return parse_manifest(*bytes);
}

modplatform::PackResult<void> save_manifest(const Manifest& manifest,
                                            const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return std::unexpected(modplatform::PackwizError::io(path.parent_path(), ec));
    }
    const std::string text = manifest_text(manifest);
    // A state already on disk byte for byte stays as it is: a re-sync that changed nothing
    // would otherwise pay for syncing the file and its folder.
    if (auto current = platform::read_file(path); current && *current == text) return {};
    // Replaced whole, never in place: an interrupted save leaves the previous state readable.
    if (auto written = platform::atomic_replace(path, text); !written)
        return std::unexpected(modplatform::PackwizError::io(path, written.error()));
    return {};
}

}  // namespace packwiz
