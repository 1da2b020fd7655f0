/*
 * Gathers the pictures of every instance's screenshots folder into one sorted list, and removes
 * single pictures by name. Listing walks the instances, appends the rows of each to a shared
 * vector, marks the starred ones from that instance's star lists and sorts once at the end.
 * Problems with a folder or a file only shorten the list, while deletion reports its errors to the
 * caller.
 */
#include "vexora-core/world/screenshots.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "ordering/stable_sort.hpp"
#include "platform/file_info.hpp"
#include "platform/file_names.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/world/entry_times.hpp"
#include "vexora-core/world/stars.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

// Lowers ASCII letters only, so the result does not depend on the locale: "Shot.PNG" is taken,
// "shot.png.txt" is not.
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
    // Marks where this instance's rows begin. Stars are keyed by bare file name, so matching rows
    // of earlier instances against these stars would mark a same-named picture elsewhere.
    std::size_t first = out.size();
    std::error_code ec;
    // The error code keeps a missing folder from throwing; the instance then simply adds no rows.
    fs::directory_iterator it(*game / "screenshots", ec);
    if (!ec) {
        // A failed increment turns the iterator into the end iterator, so the loop stops and the
        // rows found so far stay.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            // Looks through links, so that a link to a folder is skipped just as a folder is.
            const auto followed = platform::path_info(it->path(), platform::Links::follow);
            if (!followed || followed->kind == platform::FileKind::directory) continue;
            std::string name = utf8::lossy(platform::path_text(it->path().filename()));
            if (!is_picture_name(name)) continue;
            // Size and time are the entry's own, as the listing reports them.
            const auto own = platform::path_info(it->path(), platform::Links::no_follow);
            if (!own) continue;
            out.push_back({name, display_path(it->path()),
                           static_cast<std::uint64_t>(modified_millis(*own)), own->size, id,
                           false});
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
    // The sort must be stable: rows equal in star and time keep the order in which the loop above
    // appended them.
    ordering::stable_sort(entries, [](const ScreenshotEntry& a, const ScreenshotEntry& b) {
        if (a.starred != b.starred) return a.starred;
        return a.modified > b.modified;
    });
    return entries;
}

std::expected<void, std::string> delete_screenshot(const fs::path& data_dir,
                                                   std::string_view instance_id,
                                                   std::string_view name) {
    // The ".." test looks at the whole text, not at path parts, so "a..b.png" is refused too.
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return std::unexpected(std::string("invalid screenshot name"));
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(game.error().message());
    fs::path file = *game / "screenshots" / platform::path_from_text(name);
    // unlink, not remove: a folder of that name fails as it would for a file removal.
    if (auto removed = platform::remove_file(file); !removed)
        return std::unexpected(
            fmt::format("{} (os error {})", removed.error().message(), removed.error().value()));
    return {};
}

}  // namespace vexora
