#include "vexora-core/world/screenshots.hpp"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "ordering/stable_sort.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/world/entry_times.hpp"
#include "vexora-core/world/stars.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

bool is_picture_name(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto ends = [&](std::string_view tail) { return lower.ends_with(tail); };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

void add_instance_screenshots(const fs::path& data_dir, const std::string& id,
                              std::vector<ScreenshotEntry>& out) {
    auto game = game_dir(data_dir, id);
    if (!game) return;
    std::size_t first = out.size();
    std::error_code ec;
    fs::directory_iterator it(*game / "screenshots", ec);
    if (!ec) {
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            struct stat followed {};
            if (::stat(it->path().c_str(), &followed) != 0 || S_ISDIR(followed.st_mode)) continue;
            std::string name = utf8_lossy(it->path().filename().native());
            if (!is_picture_name(name)) continue;
            // Size and time are the entry's own, as the listing reports them.
            struct stat own {};
            if (::lstat(it->path().c_str(), &own) != 0) continue;
            out.push_back({name, display_path(it->path()),
                           static_cast<std::uint64_t>(modified_millis(own)),
                           static_cast<std::uint64_t>(own.st_size), id, false});
        }
    }
    Stars stars = load_stars(data_dir, id);
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].starred =
            std::ranges::find(stars.screenshots, out[i].name) != stars.screenshots.end();
}

}  // namespace

std::vector<ScreenshotEntry> list_screenshots(const fs::path& data_dir) {
    std::vector<ScreenshotEntry> entries;
    auto instances = list_instances(data_dir);
    if (!instances) return entries;
    for (const Instance& instance : *instances)
        add_instance_screenshots(data_dir, instance.id, entries);
    ordering::stable_sort(entries, [](const ScreenshotEntry& a, const ScreenshotEntry& b) {
        if (a.starred != b.starred) return a.starred;
        return a.modified > b.modified;
    });
    return entries;
}

std::expected<void, std::string> delete_screenshot(const fs::path& data_dir,
                                                   std::string_view instance_id,
                                                   std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return std::unexpected(std::string("invalid screenshot name"));
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(game.error().message());
    fs::path file = *game / "screenshots" / fs::path(std::string(name));
    // unlink, not remove: a folder of that name fails as it would for a file removal.
    if (::unlink(file.c_str()) != 0) {
        int code = errno;
        return std::unexpected(fmt::format("{} (os error {})", std::strerror(code), code));
    }
    return {};
}

}  // namespace vexora
