#pragma once
// The product logo of the embedded front end as the window's icon and the tray's picture.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace app::shell {

// The logo at `path` among the embedded files, scaled to size x size; a new reference, or
// nullptr when it cannot be decoded.
GdkPixbuf* load_app_icon(std::string_view path, int size);

// The tray host reads its picture from a file: the logo is kept as `name`.png in
// <local data>/VexoraLauncher/tray, rewritten only when it changed. Answers the file.
std::expected<std::filesystem::path, std::string> write_tray_icon(std::string_view path,
                                                                  std::string_view name);

}  // namespace app::shell
