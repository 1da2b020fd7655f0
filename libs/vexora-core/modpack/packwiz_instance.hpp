#pragma once
// A new instance that follows a packwiz pack at an address (web or file:), made from its
// pack.toml alone: nothing of the pack is installed until its next sync.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// Presentation data the front end already knows about a pack. Every member is optional (null
// and absent alike); texts count only when not blank.
struct PackInstallMeta {
    std::optional<std::string> icon;
    std::optional<std::string> banner;
    std::optional<std::string> description;
    std::optional<std::string> news_url;
    std::optional<std::string> playercount_url;
    std::optional<std::uint32_t> min_memory_mb;
    std::optional<std::uint32_t> max_memory_mb;
    std::optional<std::vector<std::string>> jvm_args;
    std::optional<std::string> shared_by;
    friend bool operator==(const PackInstallMeta&, const PackInstallMeta&) = default;
};

struct PackwizInstanceRequest {
    std::string name;  // blank: the pack's own name
    std::string url;   // the pack's pack.toml
    std::vector<std::string> optional_mods;
    bool unsup = false;
    std::vector<std::string> flavors;
    std::optional<std::string> public_key;  // blank counts as none
    PackInstallMeta meta;
};

// Reads pack.toml, finds an icon (meta, then icon.png beside the pack on the web, then for a
// file: pack a copy of its icon.png in the instance's branding folder), takes the share
// configuration beside a web pack where one is found, and stores the new locked instance.
// Modpack with the pack reader's text when pack.toml cannot be read; create_instance's errors.
CoreResult<Instance> create_packwiz_instance(const CoreContext& core,
                                             const PackwizInstanceRequest& request);

}  // namespace vexora

// The `meta` argument: an object with these keys (others skipped, a repeated key failing), or
// an array of up to nine values in this order.
template <>
struct json::Record<vexora::PackInstallMeta> {
    using T = vexora::PackInstallMeta;
    static constexpr std::string_view name = "PackInstallMeta";
    static constexpr auto fields = std::tuple{
        field("icon", &T::icon),
        field("banner", &T::banner),
        field("description", &T::description),
        field("newsUrl", &T::news_url),
        field("playercountUrl", &T::playercount_url),
        field("minMemoryMb", &T::min_memory_mb),
        field("maxMemoryMb", &T::max_memory_mb),
        field("jvmArgs", &T::jvm_args),
        field("sharedBy", &T::shared_by),
    };
};
