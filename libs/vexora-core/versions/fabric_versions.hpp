#pragma once
// The loader versions of the Fabric and Quilt metadata services for one game version.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/codec.hpp"
#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/versions/loader_entry.hpp"

namespace vexora {

struct FabricLoader {
    std::string version;
    bool stable = false;
};

// Present when the service gave any value but null; what the value is does not matter.
struct PresentValue {};

struct FabricGameEntry {
    FabricLoader loader;
    std::optional<PresentValue> intermediary;
};

// Each space as "%20", every other byte as it is.
std::string encode_path_spaces(std::string_view text);

// GET "{base}/{game version}" (`base` such as <fabric_meta>/v2/versions/loader); the entries
// that have an intermediary, in the service's order. A service that cannot be reached or
// answers with a server error fails; any other answer that is not a list of builds is an empty
// list, and a blank game version asks nothing.
CoreResult<std::vector<LoaderVersionEntry>> fetch_fabric_like_loader_list(
    std::string_view base, std::string_view game_version);

}  // namespace vexora

template <>
struct json::Codec<vexora::PresentValue> {
    template <class S>
    static ReadResult<void> read(S& src, vexora::PresentValue&) {
        return src.drop();
    }
    static void write(Writer& w, const vexora::PresentValue&) { w.null(); }
};

template <>
struct json::Record<vexora::FabricLoader> {
    using T = vexora::FabricLoader;
    static constexpr std::string_view name = "FabricLoader";
    static constexpr auto fields =
        std::tuple{field("version", &T::version, Presence::Required), field("stable", &T::stable)};
};

template <>
struct json::Record<vexora::FabricGameEntry> {
    using T = vexora::FabricGameEntry;
    static constexpr std::string_view name = "FabricGameEntry";
    static constexpr auto fields =
        std::tuple{field("loader", &T::loader, Presence::Required),
                   field("intermediary", &T::intermediary, Presence::Optional)};
};
