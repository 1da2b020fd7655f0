#include "app/shell/app_icon.hpp"

#include <system_error>

#include "frontend/embed/embedded_assets.hpp"
#include "platform/atomic_file.hpp"
#include "platform/known_folders.hpp"
#include "platform/path_text.hpp"

namespace app::shell {

GdkPixbuf* load_app_icon(std::string_view path, int size) {
    auto asset = frontend::find_embedded_asset(path);
    if (!asset) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    const bool written = gdk_pixbuf_loader_write(
        loader, reinterpret_cast<const guchar*>(asset->bytes.data()), asset->bytes.size(), nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);  // also after a failed write
    GdkPixbuf* scaled = nullptr;
    if (GdkPixbuf* full = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr)
        scaled = gdk_pixbuf_scale_simple(full, size, size, GDK_INTERP_BILINEAR);
    g_object_unref(loader);
    return scaled;
}

std::expected<std::filesystem::path, std::string> write_tray_icon(std::string_view path,
                                                                  std::string_view name) {
    auto asset = frontend::find_embedded_asset(path);
    if (!asset) return std::unexpected("the embedded front end has no " + std::string(path));
    auto local = platform::local_data_dir();
    if (!local)
        return std::unexpected(std::string("no local application-data folder for the tray icon"));
    std::filesystem::path folder = *local / "VexoraLauncher" / "tray";
    std::filesystem::path file = folder / platform::path_from_text(std::string(name) + ".png");
    if (auto current = platform::read_file(file); current && *current == asset->bytes) return file;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return std::unexpected("cannot create " + platform::path_text(folder) + ": " +
                               error.message());
    if (auto written = platform::atomic_replace(file, asset->bytes); !written)
        return std::unexpected("cannot write " + platform::path_text(file) + ": " +
                               written.error().message());
    return file;
}

}  // namespace app::shell
