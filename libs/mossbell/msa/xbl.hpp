#pragma once
// The replies of Xbox Live user authentication and XSTS authorization that the sign-in reads.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace mossbell {

// One entry of the reply's display claims: the user hash that later requests carry.
struct XblXui {
    std::string uhs;
    friend bool operator==(const XblXui&, const XblXui&) = default;
};

struct XblDisplayClaims {
    std::vector<XblXui> xui;
};

// The reply with status 200 of both services. IssueInstant and NotAfter are never interpreted.
struct XblSuccess {
    XblDisplayClaims display_claims;
    std::string issue_instant;
    std::string not_after;
    std::string token;
};

// XSTS authorization's reply with status 401; only Message is used.
struct XblError {
    std::string identity;
    std::uint32_t xerr = 0;
    std::string message;
    std::string redirect;
};

}  // namespace mossbell

template <>
struct json::Record<mossbell::XblXui> {
    using T = mossbell::XblXui;
    static constexpr std::string_view name = "XblXui";
    static constexpr auto fields = std::tuple{field("uhs", &T::uhs, Presence::Required)};
};

template <>
struct json::Record<mossbell::XblDisplayClaims> {
    using T = mossbell::XblDisplayClaims;
    static constexpr std::string_view name = "XblDisplayClaims";
    static constexpr auto fields = std::tuple{field("xui", &T::xui, Presence::Required)};
};

template <>
struct json::Record<mossbell::XblSuccess> {
    using T = mossbell::XblSuccess;
    static constexpr std::string_view name = "XblSuccess";
    static constexpr auto fields =
        std::tuple{field("DisplayClaims", &T::display_claims, Presence::Required),
                   field("IssueInstant", &T::issue_instant, Presence::Required),
                   field("NotAfter", &T::not_after, Presence::Required),
                   field("Token", &T::token, Presence::Required)};
};

template <>
struct json::Record<mossbell::XblError> {
    using T = mossbell::XblError;
    static constexpr std::string_view name = "XblError";
    static constexpr auto fields = std::tuple{field("Identity", &T::identity, Presence::Required),
                                              field("XErr", &T::xerr, Presence::Required),
                                              field("Message", &T::message, Presence::Required),
                                              field("Redirect", &T::redirect, Presence::Required)};
};
