#include "packwiz/state/manifest.hpp"

#include <cstdint>
#include <system_error>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"

namespace packwiz {

// CurseForge ids: JSON integers within the signed 64-bit range; a fraction is the wrong type,
// anything beyond the range the wrong value.
struct I64Codec {
    static constexpr std::string_view kName = "i64";

    template <class S>
    static json::ReadResult<void> read(S& src, std::int64_t& out) {
        if (src.peek() != json::Peek::Number) return std::unexpected(src.invalid_type(kName));
        auto n = src.number();
        if (!n) return std::unexpected(n.error());
        switch (n->kind) {
            case json::Number::Kind::Signed:
                out = n->i;
                return {};
            case json::Number::Kind::Unsigned:
                if (n->u <= static_cast<std::uint64_t>(INT64_MAX)) {
                    out = static_cast<std::int64_t>(n->u);
                    return {};
                }
                [[fallthrough]];
            case json::Number::Kind::Big:
                return std::unexpected(src.here(json::msg::invalid_value(n->found(), kName)));
            case json::Number::Kind::Float:
                break;
        }
        return std::unexpected(src.here(json::msg::invalid_type(n->found(), kName)));
    }
    template <class S>
    static json::ReadResult<void> read(S& src, std::optional<std::int64_t>& out) {
        if (src.peek() == json::Peek::Null) {
            if (auto r = src.null(); !r) return r;
            out.reset();
            return {};
        }
        std::int64_t v = 0;
        if (auto r = read(src, v); !r) return r;
        out = v;
        return {};
    }
    static void write(json::Writer& w, std::int64_t v) { w.signed_integer(v); }
    static void write(json::Writer& w, const std::optional<std::int64_t>& v) {
        if (v)
            w.signed_integer(*v);
        else
            w.null();
    }
};

PackResult<Manifest> parse_manifest(std::string_view text) {
    auto manifest = json::read_text<Manifest>(text);
    if (!manifest)
        return std::unexpected(
            PackwizError::other("parse manifest: " + manifest.error().to_string()));
    return std::move(*manifest);
}

std::string manifest_text(const Manifest& manifest) {
    return json::to_text(manifest, json::Layout::Pretty);
}

PackResult<Manifest> load_manifest(const std::filesystem::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) {
        if (bytes.error() == std::errc::no_such_file_or_directory) return Manifest{};
        return std::unexpected(PackwizError::io(path, bytes.error()));
    }
    return parse_manifest(*bytes);
}

PackResult<void> save_manifest(const Manifest& manifest, const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return std::unexpected(PackwizError::io(path.parent_path(), ec));
    }
    // Replaced whole, never in place: an interrupted save leaves the previous state readable.
    if (auto written = platform::atomic_replace(path, manifest_text(manifest)); !written)
        return std::unexpected(PackwizError::io(path, written.error()));
    return {};
}

}  // namespace packwiz
