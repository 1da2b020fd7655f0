#include "vexora-core/skins/presets.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/atomic_file.hpp"
#include "platform/known_folders.hpp"
#include "platform/opener.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/downloads_placement.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/skins/skin_client.hpp"

namespace vexora {

namespace {

std::string os_text(std::error_code ec) {
    return fmt::format("{} (os error {})", ec.message(), ec.value());
}

// Only a regular file (not a link) whose folder is the skins folder is the launcher's to delete.
void delete_preset_file(const path& data_dir, const std::string& file) {
    const path target = platform::path_from_text(file);
    if (!target.is_absolute()) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ec))) return;
    path folder = std::filesystem::canonical(skins_dir(data_dir), ec);
    if (ec) return;
    path parent = std::filesystem::canonical(target.parent_path(), ec);
    if (ec || parent != folder) return;
    std::filesystem::remove(target, ec);  // a failed delete does not stop the change
}

void remove_written(const path& data_dir, const WrittenSkinPng& png) {
    std::error_code ec;
    std::filesystem::remove(skins_dir(data_dir) / platform::path_from_text(png.id + ".png"), ec);
}

bool kept_in_export_name(UChar32 c) {
    if (c == ' ' || c == '-' || c == '_') return true;
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Creates the file only when nothing has that name, so a file that appears meanwhile is kept.
std::expected<bool, std::error_code> write_new_file(const path& file, const SkinBytes& bytes) {
    std::FILE* out = std::fopen(platform::path_text(file).c_str(), "wbx");
    if (out == nullptr) {
        if (errno == EEXIST) return false;
        return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    bool good = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    int write_errno = errno;
    if (std::fclose(out) != 0 && good) {
        good = false;
        write_errno = errno;
    }
    if (!good) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);  // no half image is left in Downloads
        return std::unexpected(std::error_code(write_errno, std::generic_category()));
    }
    return true;
}

std::expected<SkinBytes, std::string> export_source_bytes(const std::string& source) {
    if (source.starts_with("http://") || source.starts_with("https://")) {
        auto downloaded = download_skin_texture(source);
        if (!downloaded) return std::unexpected(downloaded.error().message());
        return std::move(*downloaded);
    }
    auto text = platform::read_file(platform::path_from_text(source));
    if (!text) return std::unexpected(os_text(text.error()));
    return SkinBytes(text->begin(), text->end());
}

}  // namespace

CoreResult<void> delete_skin(const CoreContext& core, const std::string& account_id,
                             const std::string& skin_id) {
    std::lock_guard lock(*core.skins_lock);
    SkinLibrary library = load_skin_library(core.data_dir);
    AccountSkins& entry = account_skins_entry(library, account_id);
    if (entry.selected == skin_id)
        return std::unexpected(
            CoreError::modpack("Can't delete the selected skin \u2014 apply another first"));
    if (auto it = std::ranges::find(entry.skins, skin_id, &SavedSkin::id); it != entry.skins.end())
        delete_preset_file(core.data_dir, it->file);
    std::erase_if(entry.skins, [&](const SavedSkin& skin) { return skin.id == skin_id; });
    return save_skin_library(core.data_dir, library);
}

CoreResult<SavedSkin> update_preset(const CoreContext& core, const std::string& account_id,
                                    const std::string& skin_id, PresetChange change) {
    std::optional<WrittenSkinPng> png;
    if (change.data) {
        auto written = write_skin_png(core.data_dir, *change.data);
        if (!written) return std::unexpected(written.error());
        png = std::move(*written);
    }
    auto fail = [&](CoreError error) -> CoreResult<SavedSkin> {
        if (png) remove_written(core.data_dir, *png);
        return std::unexpected(std::move(error));
    };

    std::lock_guard lock(*core.skins_lock);
    SkinLibrary library = load_skin_library(core.data_dir);
    AccountSkins& entry = account_skins_entry(library, account_id);
    std::string name = unique_skin_name(entry.skins, change.name, skin_id);
    auto it = std::ranges::find(entry.skins, skin_id, &SavedSkin::id);
    if (it == entry.skins.end()) return fail(CoreError::modpack("Skin not found"));
    std::optional<std::string> old_file;
    if (png) old_file = std::exchange(it->file, png->file);
    it->name = std::move(name);
    it->model = change.model == "slim" ? "slim" : "classic";
    it->cape_id = std::move(change.cape_id);
    SavedSkin changed = *it;
    if (auto saved = save_skin_library(core.data_dir, library); !saved) return fail(saved.error());
    if (old_file && *old_file != changed.file) delete_preset_file(core.data_dir, *old_file);
    return changed;
}

CoreResult<SavedSkin> duplicate_skin(const CoreContext& core, const std::string& account_id,
                                     const std::string& skin_id, std::string_view name) {
    SavedSkin source;
    {
        std::lock_guard lock(*core.skins_lock);
        SkinLibrary library = load_skin_library(core.data_dir);
        auto account = library.accounts.find(account_id);
        if (account == library.accounts.end())
            return std::unexpected(CoreError::modpack("Skin not found"));
        auto it = std::ranges::find(account->second.skins, skin_id, &SavedSkin::id);
        if (it == account->second.skins.end())
            return std::unexpected(CoreError::modpack("Skin not found"));
        source = *it;
    }
    const path file = platform::path_from_text(source.file);
    auto bytes = platform::read_file(file);
    if (!bytes) return std::unexpected(CoreError::io(file, bytes.error()));
    return create_saved_skin(core, account_id, name, source.model, source.cape_id,
                             SkinTexture{SkinBytes(bytes->begin(), bytes->end()), std::nullopt});
}

std::string export_base_name(std::string_view name) {
    std::string mapped;
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t start = i;
        UChar32 c;
        U8_NEXT(name.data(), i, name.size(), c);
        if (c >= 0 && kept_in_export_name(c))
            mapped.append(name.substr(start, i - start));
        else
            mapped += '_';
    }
    std::string base(trim_unicode(mapped));
    return base.empty() ? std::string("skin") : base;
}

std::expected<std::string, std::string> export_skin(const std::string& source,
                                                    std::string_view name) {
    auto bytes = export_source_bytes(source);
    if (!bytes) return std::unexpected(bytes.error());
    auto downloads = platform::downloads_dir();
    if (!downloads) return std::unexpected(std::string("unknown path"));
    std::error_code ec;
    std::filesystem::create_directories(*downloads, ec);
    if (ec) return std::unexpected(os_text(ec));
    std::string base = export_base_name(name);
    // Written whole under a hidden name first, then placed under the first free name: nothing
    // in Downloads is replaced, a dangling link included, and no half image is ever visible.
    const path temporary = temporary_beside(*downloads, base + ".png");
    auto written = write_new_file(temporary, *bytes);
    if (!written) return std::unexpected(os_text(written.error()));
    if (!*written) return std::unexpected(os_text(std::make_error_code(std::errc::file_exists)));
    auto placed = place_without_replacing(temporary, *downloads, base, ".png", 2);
    if (!placed) {
        std::filesystem::remove(temporary, ec);
        return std::unexpected(os_text(placed.error()));
    }
    // Opening the folder is a convenience only.
    (void)platform::open_with_system(platform::path_text(*downloads));
    return display_path(*placed);
}

}  // namespace vexora
