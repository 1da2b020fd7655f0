#pragma once
// The Xbox Live reply's records that the sign-in reads, from the reply body.

#include <string>
#include <tuple>

#include "json/record.hpp"

namespace mossbell {

// One entry of the reply's display claims: the user hash that later requests carry.
struct XblXui {
    std::string uhs;
    friend bool operator==(const XblXui&, const XblXui&) = default;
};

}  // namespace mossbell

template <>
struct json::Record<mossbell::XblXui> {
    using T = mossbell::XblXui;
    static constexpr std::string_view name = "XblXui";
    static constexpr auto fields = std::tuple{field("uhs", &T::uhs, Presence::Required)};
};
