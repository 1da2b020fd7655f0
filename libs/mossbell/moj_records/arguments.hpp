#pragma once
// The modern launch argument templates of a game version: a game and a JVM list whose elements
// are plain templates or templates guarded by rules. Placeholders stay as written.

#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "mossbell/moj_records/rules.hpp"

namespace json {
class Writer;
}

namespace mossbell {

// One string, or a list (a list of one stays a list).
struct SingleOrVec {
    std::variant<std::string, std::vector<std::string>> value;
    friend bool operator==(const SingleOrVec&, const SingleOrVec&) = default;
};

struct VersionConditionalArgument {
    SingleOrVec value;
    std::optional<RuleList> rules;
    friend bool operator==(const VersionConditionalArgument&,
                           const VersionConditionalArgument&) = default;
};

struct VersionArgument {
    std::variant<std::string, VersionConditionalArgument> value;
    friend bool operator==(const VersionArgument&, const VersionArgument&) = default;
};

struct VersionArguments {
    std::vector<VersionArgument> game;
    std::vector<VersionArgument> jvm;
    friend bool operator==(const VersionArguments&, const VersionArguments&) = default;
};

}  // namespace mossbell

// Both untagged: the value is read whole, then tried as a string first. Only the fixed
// "data did not match any variant of untagged enum ..." texts come out of a failed try.
template <>
struct json::Codec<mossbell::SingleOrVec> {
    template <class S>
    static ReadResult<void> read(S& src, mossbell::SingleOrVec& out);
    static void write(Writer& w, const mossbell::SingleOrVec& v);
};

template <>
struct json::Codec<mossbell::VersionArgument> {
    template <class S>
    static ReadResult<void> read(S& src, mossbell::VersionArgument& out);
    static void write(Writer& w, const mossbell::VersionArgument& v);
};

template <>
struct json::Record<mossbell::VersionConditionalArgument> {
    using T = mossbell::VersionConditionalArgument;
    static constexpr std::string_view name = "VersionConditionalArgument";
    static constexpr auto fields = std::tuple{field("value", &T::value, Presence::Required),
                                              field("rules", &T::rules, Presence::Optional)};
};

template <>
struct json::Record<mossbell::VersionArguments> {
    using T = mossbell::VersionArguments;
    static constexpr std::string_view name = "VersionArguments";
    static constexpr auto fields = std::tuple{field("game", &T::game).skip_if(json::empty),
                                              field("jvm", &T::jvm).skip_if(json::empty)};
};
