/*
 * Declares four AsyncCommands and the records their arguments are decoded into. Each record names
 * its account, as the handlers keep no selected account between calls. Reading the profile and
 * seeding answer data, while wearing a preset and setting a cape answer just success or failure,
 * so a caller that wants the new state has to read the profile again.
 */
#pragma once
// The skin screen's commands on the live profile of a Microsoft account: read it, wear a saved
// preset, show or hide a cape, and seed the first preset from what the account wears now.

#include "app/frame/command.hpp"
#include "vexora-core/skins/skin_client.hpp"
#include "vexora-core/skins/skin_library.hpp"

namespace app {

struct SkinProfileArgs {
    std::string account_id;
};

// Names the saved preset by its id; the picture itself isn't part of the arguments.
struct ApplySavedSkinArgs {
    std::string account_id;
    std::string skin_id;
};

struct SetCapeArgs {
    std::string account_id;
    // Left out, it stays empty, which stands for hiding the cape.
    std::optional<std::string> cape_id;
};

struct SeedCurrentSkinArgs {
    std::string account_id;
};

Deferred<vexora::SkinProfile> skin_profile_handler(const SkinProfileArgs& args, Services& services);
inline constexpr AsyncCommand skin_profile_command{skin_profile_handler};
Deferred<void> apply_saved_skin_handler(const ApplySavedSkinArgs& args, Services& services);
inline constexpr AsyncCommand apply_saved_skin_command{apply_saved_skin_handler};
Deferred<void> set_cape_handler(const SetCapeArgs& args, Services& services);
inline constexpr AsyncCommand set_cape_command{set_cape_handler};
// Unlike the two changes above, answers a record: the account's saved skins.
Deferred<vexora::AccountSkins> seed_current_skin_handler(const SeedCurrentSkinArgs& args,
                                                         Services& services);
inline constexpr AsyncCommand seed_current_skin_command{seed_current_skin_handler};

}  // namespace app

template <>
struct json::Record<app::SkinProfileArgs> {
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::SkinProfileArgs::account_id, json::Presence::Required)};
};

template <>
struct json::Record<app::ApplySavedSkinArgs> {
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::ApplySavedSkinArgs::account_id, json::Presence::Required),
        json::field("skinId", &app::ApplySavedSkinArgs::skin_id, json::Presence::Required)};
};

template <>
struct json::Record<app::SetCapeArgs> {
    // `capeId` is the one Optional key in these records, matching its std::optional member; the
    // others are Required. The keys are camelCase and the members snake_case, so a member can be
    // renamed freely, but a changed key breaks the calls that send it.
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::SetCapeArgs::account_id, json::Presence::Required),
        json::field("capeId", &app::SetCapeArgs::cape_id, json::Presence::Optional)};
};

template <>
struct json::Record<app::SeedCurrentSkinArgs> {
    static constexpr auto fields = std::tuple{
        json::field("accountId", &app::SeedCurrentSkinArgs::account_id, json::Presence::Required)};
};
