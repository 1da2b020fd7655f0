/*
 * Ties each skin command together from three parts: a plain argument struct, a handler, and a
 * constexpr command object wrapping that handler. The json::Record specialisations at the end map
 * the keys of a command's JSON arguments to the struct's members, and the handler then gets the
 * filled struct. A new argument therefore has to be added to the struct, to its Record, and to the
 * structured binding in the handler.
 */
#pragma once
// The skin screen's preset commands: the list and delete of an account's presets, their
// creation, change and copy, and the export of a skin image to the Downloads folder. Their own
// failures reach the front end as "modpack error: {}".

#include "app/frame/command.hpp"
#include "vexora-core/skins/skin_library.hpp"

namespace app {

struct ListSkinsArgs {
    std::string account_id;
};

struct DeleteSkinArgs {
    std::string account_id;
    std::string skin_id;
};

// The three optionals keep "not given" apart from an empty value. Nothing in the struct ties data
// and url together: both, one or neither can be set.
struct CreatePresetArgs {
    std::string account_id;
    std::string name;
    std::string model;
    std::optional<std::string> cape_id;
    std::optional<std::vector<std::uint8_t>> data;
    std::optional<std::string> url;
};

// Name and model are plain strings with required keys, so a request that changes just the cape
// still carries both. Unlike a creation, an update takes no url.
struct UpdatePresetArgs {
    std::string account_id;
    std::string skin_id;
    std::string name;
    std::string model;
    std::optional<std::string> cape_id;
    std::optional<std::vector<std::uint8_t>> data;
};

struct DuplicateSkinArgs {
    std::string account_id;
    std::string skin_id;
    std::string name;
};

struct ExportSkinArgs {
    std::string source;
    std::string name;
};

Answer<vexora::AccountSkins> list_skins_handler(const ListSkinsArgs& args, Services& services);
// The wrapper follows the handler's return type: SyncCommand for an Answer, AsyncCommand for a
// Deferred. Changing one means changing the other, and moving the name between the lists in
// command_table_test.cpp. `inline` gives all including sources one shared object.
inline constexpr SyncCommand list_skins_command{list_skins_handler};
Answer<void> delete_skin_handler(const DeleteSkinArgs& args, Services& services);
inline constexpr SyncCommand delete_skin_command{delete_skin_handler};
Deferred<vexora::SavedSkin> create_preset_handler(const CreatePresetArgs& args, Services& services);
inline constexpr AsyncCommand create_preset_command{create_preset_handler};
Deferred<vexora::SavedSkin> update_preset_handler(const UpdatePresetArgs& args, Services& services);
inline constexpr AsyncCommand update_preset_command{update_preset_handler};
Deferred<vexora::SavedSkin> duplicate_skin_handler(const DuplicateSkinArgs& args,
                                                   Services& services);
inline constexpr AsyncCommand duplicate_skin_command{duplicate_skin_handler};
Deferred<std::string> export_skin_handler(const ExportSkinArgs& args, Services& services);
inline constexpr AsyncCommand export_skin_command{export_skin_handler};

}  // namespace app

// The specialisations stand outside namespace app because a template can be specialised only in a
// namespace that encloses it.
template <>
struct json::Record<app::ListSkinsArgs> {
    // The JSON key is camelCase and the member is not: {"accountId":"a"} is the form that fills
    // account_id.
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::ListSkinsArgs::account_id, json::Presence::Required)};
};

template <>
struct json::Record<app::DeleteSkinArgs> {
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::DeleteSkinArgs::account_id, json::Presence::Required),
        json::field("skinId", &app::DeleteSkinArgs::skin_id, json::Presence::Required)};
};

template <>
struct json::Record<app::CreatePresetArgs> {
    // Each entry names its member by pointer, so the order here doesn't decide which member a key
    // fills. The handler's structured binding, in contrast, depends on the order in the struct.
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::CreatePresetArgs::account_id, json::Presence::Required),
        json::field("name", &app::CreatePresetArgs::name, json::Presence::Required),
        json::field("model", &app::CreatePresetArgs::model, json::Presence::Required),
        json::field("capeId", &app::CreatePresetArgs::cape_id, json::Presence::Optional),
        json::field("data", &app::CreatePresetArgs::data, json::Presence::Optional),
        json::field("url", &app::CreatePresetArgs::url, json::Presence::Optional)};
};

template <>
struct json::Record<app::UpdatePresetArgs> {
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::UpdatePresetArgs::account_id, json::Presence::Required),
        json::field("skinId", &app::UpdatePresetArgs::skin_id, json::Presence::Required),
        json::field("name", &app::UpdatePresetArgs::name, json::Presence::Required),
        json::field("model", &app::UpdatePresetArgs::model, json::Presence::Required),
        json::field("capeId", &app::UpdatePresetArgs::cape_id, json::Presence::Optional),
        json::field("data", &app::UpdatePresetArgs::data, json::Presence::Optional)};
};

template <>
struct json::Record<app::DuplicateSkinArgs> {
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::DuplicateSkinArgs::account_id, json::Presence::Required),
        json::field("skinId", &app::DuplicateSkinArgs::skin_id, json::Presence::Required),
        json::field("name", &app::DuplicateSkinArgs::name, json::Presence::Required)};
};

template <>
struct json::Record<app::ExportSkinArgs> {
    static constexpr auto fields =
        std::tuple{json::field("source", &app::ExportSkinArgs::source, json::Presence::Required),
                   json::field("name", &app::ExportSkinArgs::name, json::Presence::Required)};
};
