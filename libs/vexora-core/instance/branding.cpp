#include "vexora-core/instance/branding.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace {

constexpr std::array<std::string_view, 3> kKinds{"icon", "logo", "banner"};
constexpr std::array<std::string_view, 7> kExtensions{"png",  "jpg", "jpeg", "gif",
                                                      "webp", "bmp", "svg"};

// The source's extension when it is a known image type, else "png"; the content is not looked at.
std::string image_extension(const path& src) {
    const std::string name = platform::path_text(src.filename());
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return "png";  // ".png" is a name, not an extension
    std::string ext = name.substr(dot + 1);
    if (!utf8::is_well_formed(ext)) return "png";
    // ASCII folding is the Unicode lower-case mapping here: the only non-ASCII character that
    // lowers to ASCII is the Kelvin sign, and no accepted extension holds a 'k'.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return std::ranges::find(kExtensions, ext) != kExtensions.end() ? ext : "png";
}

std::uint64_t now_millis() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

// Removes the files named "<kind>-..." or "<kind>...." except `keep`; anything that cannot be
// listed or removed stays without a message, as it is only tidying up.
void remove_earlier_images(const path& dir, std::string_view kind, const path& keep) {
    const std::string hyphen = fmt::format("{}-", kind);
    const std::string dot = fmt::format("{}.", kind);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = platform::path_text(it->path().filename());
        if (!utf8::is_well_formed(name) || !(name.starts_with(hyphen) || name.starts_with(dot)))
            continue;
        if (it->path() == keep) continue;
        std::error_code entry_ec;
        if (it->symlink_status(entry_ec).type() == std::filesystem::file_type::directory ||
            entry_ec)
            continue;
        std::filesystem::remove(it->path(), entry_ec);
    }
}

}  // namespace

CoreResult<std::string> import_instance_branding(const path& data_dir, std::string_view instance_id,
                                                 std::string_view kind, const path& src) {
    // The record is not read: an instance whose record is unreadable still takes images.
    if (!instance_exists(data_dir, instance_id))
        return std::unexpected(CoreError::instance_not_found(std::string(instance_id)));
    if (std::ranges::find(kKinds, kind) == kKinds.end())
        return std::unexpected(CoreError::modpack(fmt::format("unknown branding kind '{}'", kind)));
    const std::string ext = image_extension(src);

    auto instance = instance_dir(data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    const path dir = *instance / "branding";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return std::unexpected(CoreError::io(dir, ec));

    const path target =
        dir / platform::path_from_text(fmt::format("{}-{}.{}", kind, now_millis(), ext));
    // Written beside and renamed, so a failed copy leaves no partial image behind.
    auto bytes = platform::read_file(src);
    if (!bytes) return std::unexpected(CoreError::io(target, bytes.error()));
    if (auto written = platform::atomic_replace(target, *bytes); !written)
        return std::unexpected(CoreError::io(target, written.error()));

    remove_earlier_images(dir, kind, target);
    return display_path(target);
}

}  // namespace vexora
