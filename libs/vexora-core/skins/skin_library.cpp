#include "vexora-core/skins/skin_library.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <system_error>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/skins/skin_client.hpp"

namespace vexora {

namespace {

std::optional<SkinLibrary> parse_library(std::string_view text) {
    auto library = json::read_text<SkinLibrary>(text);
    if (!library) return std::nullopt;
    return std::move(*library);
}

// A skins.json that exists but does not read keeps its presets under another name instead of
// being replaced by the save that follows.
CoreResult<void> set_aside_unreadable(const path& file) {
    auto text = platform::read_file(file);
    if (!text && text.error() == std::errc::no_such_file_or_directory) return {};
    if (text && parse_library(*text)) return {};
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    path aside = file;
    aside += platform::path_from_text(".unreadable-" + std::to_string(nanos));
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::unexpected(CoreError::io(file, ec));
    return {};
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool names_clash(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

std::string name_base(std::string_view requested) {
    std::string_view base = trim_unicode(requested);
    return base.empty() ? std::string("Skin") : std::string(base);
}

// The first of base, "base 2", "base 3"... for which `taken` answers false.
template <class Taken>
std::string first_free_name(const std::string& base, Taken taken) {
    if (!taken(base)) return base;
    for (std::size_t n = 2;; ++n) {
        std::string candidate = base + " " + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

std::string model_of(std::string_view requested) {
    return requested == "slim" ? "slim" : "classic";
}

}  // namespace

std::string serialize_SavedSkin(const SavedSkin& skin) {
    return json::to_text(skin, json::Layout::Compact);
}
std::string serialize_AccountSkins(const AccountSkins& skins) {
    return json::to_text(skins, json::Layout::Compact);
}

SkinLibrary load_skin_library(const path& data_dir) {
    auto text = platform::read_file(skins_store_path(data_dir));
    if (!text) return {};
    return parse_library(*text).value_or(SkinLibrary{});
}

CoreResult<void> save_skin_library(const path& data_dir, const SkinLibrary& library) {
    path folder = skins_dir(data_dir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(CoreError::io(folder, ec));
    path file = skins_store_path(data_dir);
    if (auto aside = set_aside_unreadable(file); !aside) return aside;
    if (auto written = platform::atomic_replace(file, json::to_text(library, json::Layout::Pretty));
        !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return {};
}

AccountSkins& account_skins_entry(SkinLibrary& library, const std::string& account_id) {
    AccountSkins& entry = library.accounts[account_id];
    if (!library.skins.empty()) {
        entry.skins.insert(entry.skins.end(), std::make_move_iterator(library.skins.begin()),
                           std::make_move_iterator(library.skins.end()));
        library.skins.clear();
    }
    return entry;
}

std::string unique_skin_name(const std::vector<SavedSkin>& skins, std::string_view requested,
                             std::optional<std::string_view> leave_out) {
    return first_free_name(name_base(requested), [&](const std::string& candidate) {
        for (const SavedSkin& skin : skins) {
            if (leave_out && skin.id == *leave_out) continue;
            if (names_clash(skin.name, candidate)) return true;
        }
        return false;
    });
}

AccountSkins normalize_skin_names(const CoreContext& core, const std::string& account_id) {
    std::lock_guard lock(*core.skins_lock);
    SkinLibrary library = load_skin_library(core.data_dir);
    bool changed = !library.skins.empty();
    AccountSkins& entry = account_skins_entry(library, account_id);
    for (std::size_t i = 0; i < entry.skins.size(); ++i) {
        std::string name =
            first_free_name(name_base(entry.skins[i].name), [&](const std::string& candidate) {
                for (std::size_t j = 0; j < i; ++j)
                    if (names_clash(entry.skins[j].name, candidate)) return true;
                return false;
            });
        if (name != entry.skins[i].name) {
            entry.skins[i].name = std::move(name);
            changed = true;
        }
    }
    if (entry.selected &&
        std::ranges::find(entry.skins, *entry.selected, &SavedSkin::id) == entry.skins.end()) {
        entry.selected.reset();
        changed = true;
    }
    if (changed) (void)save_skin_library(core.data_dir, library);
    return entry;
}

CoreResult<WrittenSkinPng> write_skin_png(const path& data_dir, const SkinBytes& bytes) {
    path folder = skins_dir(data_dir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(CoreError::io(folder, ec));
    auto id = uuid::v4();
    if (!id) return std::unexpected(CoreError::io(folder, id.error()));
    std::string text = id->to_string();
    path file = std::filesystem::absolute(folder / platform::path_from_text(text + ".png"), ec);
    if (ec) return std::unexpected(CoreError::io(folder, ec));
    std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto written = platform::atomic_replace(file, content); !written)
        return std::unexpected(CoreError::io(file, written.error()));
    return WrittenSkinPng{std::move(text), display_path(file)};
}

CoreResult<SavedSkin> create_saved_skin(const CoreContext& core, const std::string& account_id,
                                        std::string_view name, std::string_view model,
                                        std::optional<std::string> cape_id, SkinTexture texture) {
    SkinBytes bytes;
    if (texture.data) {
        bytes = std::move(*texture.data);
    } else if (texture.url) {
        auto downloaded = download_skin_texture(*texture.url);
        if (!downloaded) return std::unexpected(downloaded.error());
        bytes = std::move(*downloaded);
    } else {
        return std::unexpected(CoreError::modpack("No texture provided"));
    }
    auto png = write_skin_png(core.data_dir, bytes);
    if (!png) return std::unexpected(png.error());

    std::lock_guard lock(*core.skins_lock);
    SkinLibrary library = load_skin_library(core.data_dir);
    AccountSkins& entry = account_skins_entry(library, account_id);
    SavedSkin skin{png->id, unique_skin_name(entry.skins, name), png->file, model_of(model),
                   std::move(cape_id)};
    entry.skins.insert(entry.skins.begin(), skin);
    if (auto saved = save_skin_library(core.data_dir, library); !saved) {
        std::error_code ec;
        std::filesystem::remove(
            skins_dir(core.data_dir) / platform::path_from_text(png->id + ".png"), ec);
        return std::unexpected(saved.error());
    }
    return skin;
}

CoreResult<void> set_selected_skin(const CoreContext& core, const std::string& account_id,
                                   const std::string& skin_id) {
    std::lock_guard lock(*core.skins_lock);
    SkinLibrary library = load_skin_library(core.data_dir);
    account_skins_entry(library, account_id).selected = skin_id;
    return save_skin_library(core.data_dir, library);
}

}  // namespace vexora
