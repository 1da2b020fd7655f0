#pragma once
// What pack and content work needs to know of one instance: its packwiz pack and how it is
// followed, its game version and loader, the CurseForge key and the download concurrency.
// Built afresh for each piece of work, so it sees every change of the settings and the
// record; building one never fails.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

struct InstanceContext {
    std::string instance_id;
    std::string pack_url;  // the packwiz pack.toml; empty for other pack sources
    std::optional<std::string> curseforge_api_key;  // absent when blank
    std::optional<std::string> loader;              // as packwiz names it; absent for vanilla
    std::optional<std::string> minecraft_version;   // absent in a bare context
    std::optional<std::string> unsup_public_key;    // absent when blank
    // Not owned: a context must not outlive the core context it was built from.
    const CoreContext* core = nullptr;
    std::set<std::string> unsup_flavors;
    std::optional<std::set<std::string>> optional_mods;  // absent differs from none chosen
    std::uint64_t download_concurrency = 16;             // at least 1
    bool unsup = false;        // the pack is signed; its signature is checked with unsup_public_key
    bool all_flavors = false;  // a shared instance takes the files of every flavor

    friend bool operator==(const InstanceContext&, const InstanceContext&) = default;
};

// From the settings and the stored record; an instance that cannot be loaded gives a bare
// context for the build's default pack under the same id.
InstanceContext instance_context(const CoreContext& core, std::string_view id);
InstanceContext instance_context_from_instance(const CoreContext& core, const Instance& instance,
                                               std::optional<std::string> curseforge_api_key);
// A bare context for a pack address before any instance exists (pack inspection, fallbacks).
InstanceContext instance_context_for_url(const CoreContext& core, std::string_view id,
                                         std::string_view pack_url);
// The NeoForge version recorded by the instance's last packwiz install, if any.
std::optional<std::string> installed_neoforge_version(const InstanceContext& context);

}  // namespace vexora
