#pragma once
// What linking and detaching did: the answer of every global-files command that changes links.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace vexora {

struct GlobalFilesSyncResult {
    std::uint64_t linked = 0;
    std::uint64_t detached = 0;
    std::vector<std::string> backups;  // each item moved aside, in the order moved

    friend bool operator==(const GlobalFilesSyncResult&, const GlobalFilesSyncResult&) = default;
};

// Adds the counts of `other` to `into` and appends its backups.
void merge_sync_result(GlobalFilesSyncResult& into, const GlobalFilesSyncResult& other);

}  // namespace vexora

template <>
struct json::Record<vexora::GlobalFilesSyncResult> {
    using T = vexora::GlobalFilesSyncResult;
    static constexpr std::string_view name = "GlobalFilesSyncResult";
    static constexpr auto fields = std::tuple{
        field("linked", &T::linked, Presence::Required),
        field("detached", &T::detached, Presence::Required),
        field("backups", &T::backups, Presence::Required),
    };
};
