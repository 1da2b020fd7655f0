#pragma once
// skins.json and the preset PNG files in the skins folder: every operation loads the file
// afresh and saves it whole. The operations that change the library take the context and hold
// its skins_lock around their load, change and save, never across a request; callers that
// write their own cycle with load_skin_library/save_skin_library hold that lock themselves.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

using SkinBytes = std::vector<std::uint8_t>;

struct SavedSkin {
    std::string id;  // the UUID text given at creation; never changes
    std::string name;
    std::string file;                    // absolute path of the PNG, as text
    std::string model;                   // "slim" or "classic"
    std::optional<std::string> cape_id;  // none hides the cape
    friend bool operator==(const SavedSkin&, const SavedSkin&) = default;
};

struct AccountSkins {
    std::vector<SavedSkin> skins;  // newest first
    // The preset last applied; may name a gone preset until normalize_skin_names clears it.
    std::optional<std::string> selected;
    friend bool operator==(const AccountSkins&, const AccountSkins&) = default;
};

struct SkinLibrary {
    std::map<std::string, AccountSkins> accounts;  // by launcher account id, byte for byte
    // An older layout's shared list, moved into the first account asked for.
    std::vector<SavedSkin> skins;
    friend bool operator==(const SkinLibrary&, const SkinLibrary&) = default;
};

// Compact JSON for replies.
std::string serialize_SavedSkin(const SavedSkin& skin);
std::string serialize_AccountSkins(const AccountSkins& skins);

// Never fails: a missing, unreadable or damaged file is the empty library. A file that exists
// but does not read is moved aside (skins.json.unreadable-<nanoseconds since 1970>) by the next
// save_skin_library, so that the save does not destroy it.
SkinLibrary load_skin_library(const path& data_dir);
// Creates the skins folder, then replaces skins.json (Io on either, Serialization "skins").
CoreResult<void> save_skin_library(const path& data_dir, const SkinLibrary& library);

// The account's entry, made empty when missing; moves the older shared list into it first.
AccountSkins& account_skins_entry(SkinLibrary& library, const std::string& account_id);

// The requested name trimmed ("Skin" when empty), with " 2", " 3"... while it clashes (ASCII
// case folded) with a preset of `skins` other than the one with id `leave_out`.
std::string unique_skin_name(const std::vector<SavedSkin>& skins, std::string_view requested,
                             std::optional<std::string_view> leave_out = std::nullopt);

// The account's presets with tidy unique names and a selection that names a preset; saves when
// that changed anything (a failed save is dropped).
AccountSkins normalize_skin_names(const CoreContext& core, const std::string& account_id);

struct WrittenSkinPng {
    std::string id;    // fresh version-4 UUID text
    std::string file;  // absolute path of "<id>.png" in the skins folder
};
// Writes the bytes unchecked as a new file in the skins folder.
CoreResult<WrittenSkinPng> write_skin_png(const path& data_dir, const SkinBytes& bytes);

// The texture of a new preset: bytes win over a URL; neither is Modpack "No texture provided".
struct SkinTexture {
    std::optional<SkinBytes> data;
    // Fetched when there are no bytes, with CoreResult<SkinBytes> download_skin_texture(const
    // std::string&) of skin_client.hpp.
    std::optional<std::string> url;
};
// Downloads (without the lock), writes the PNG, then puts the preset first in the account's list
// under a unique name; model "slim" only for exactly "slim". The PNG is removed if saving fails.
CoreResult<SavedSkin> create_saved_skin(const CoreContext& core, const std::string& account_id,
                                        std::string_view name, std::string_view model,
                                        std::optional<std::string> cape_id, SkinTexture texture);

// Records the preset the account wears (not checked to exist).
CoreResult<void> set_selected_skin(const CoreContext& core, const std::string& account_id,
                                   const std::string& skin_id);

}  // namespace vexora

template <>
struct json::Record<vexora::SavedSkin> {
    using T = vexora::SavedSkin;
    static constexpr std::string_view name = "SavedSkin";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required), field("name", &T::name, Presence::Required),
        field("file", &T::file, Presence::Required), field("model", &T::model, Presence::Required),
        field("cape_id", &T::cape_id)};
};

template <>
struct json::Record<vexora::AccountSkins> {
    using T = vexora::AccountSkins;
    static constexpr std::string_view name = "AccountSkins";
    static constexpr auto fields =
        std::tuple{field("skins", &T::skins), field("selected", &T::selected)};
};

template <>
struct json::Record<vexora::SkinLibrary> {
    using T = vexora::SkinLibrary;
    static constexpr std::string_view name = "SkinLibrary";
    static constexpr auto fields =
        std::tuple{field("accounts", &T::accounts), field("skins", &T::skins)};
};
