#pragma once
// How far pack work has come, handed to its caller's callback: phases 0 getting the pack itself,
// 1 listing its files, 2 transferring files, 3 removing files that left the pack, 4 finished.

#include <cstdint>
#include <string>
#include <tuple>

#include "json/record.hpp"

namespace modplatform {

struct PackProgress {
    std::string message;
    std::uint64_t current = 0;
    std::uint64_t total = 0;
    std::uint8_t phase = 0;
    friend bool operator==(const PackProgress&, const PackProgress&) = default;
};

}  // namespace modplatform

template <>
struct json::Record<modplatform::PackProgress> {
    using T = modplatform::PackProgress;
    static constexpr std::string_view name = "PackProgress";
    static constexpr auto fields = std::tuple{
        field("message", &T::message),
        field("current", &T::current),
        field("total", &T::total),
        field("phase", &T::phase),
    };
};
