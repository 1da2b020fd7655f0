#pragma once
// The rules that say on which machines a library or a conditional launch argument applies, and
// their evaluation against the host and the launch's features.

#include <array>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "platform/host.hpp"

namespace re2 {
class RE2;
}
namespace json {
class Writer;
}

namespace mossbell {

// A pattern compiled once while reading, kept with its text for writing back; copies share
// the compiled form.
struct Regex {
    std::string source;
    std::shared_ptr<const re2::RE2> compiled;

    // RE2 with its default options but a compiled size of at most 10 MiB; the failure is
    // RE2's own description of it.
    static std::expected<Regex, std::string> compile(std::string source);
    // Whether the pattern matches somewhere in `text` (not anchored).
    bool search(std::string_view text) const;

    friend bool operator==(const Regex& a, const Regex& b) { return a.source == b.source; }
};

enum class RuleAction { Allow, Disallow };

// Each condition left out holds on every machine.
struct RuleOs {
    std::optional<std::string> name;
    std::optional<std::string> arch;
    std::optional<Regex> version;
    friend bool operator==(const RuleOs&, const RuleOs&) = default;
};

struct Rule {
    RuleAction action = RuleAction::Allow;
    RuleOs os;
    std::map<std::string, bool> features;  // feature name -> whether it must be on
    friend bool operator==(const Rule&, const Rule&) = default;
};

// Holders keep it optional: no list applies everywhere, an empty list nowhere.
using RuleList = std::vector<Rule>;

// The launch features that are on ("is_demo_user", "has_custom_resolution", ...).
using FeatureSet = std::set<std::string, std::less<>>;

// Whether every condition of the rule holds on `host` with `features`.
bool rule_matches(const Rule& rule, const platform::HostIdentity& host, const FeatureSet& features);

// No list: applies. A list: starts from disallow, each matching rule sets its action, and the
// last match decides.
bool rules_allow(const std::optional<RuleList>& rules, const platform::HostIdentity& host,
                 const FeatureSet& features);

}  // namespace mossbell

template <>
struct json::Enum<mossbell::RuleAction> {
    static constexpr std::array<std::string_view, 2> names{"allow", "disallow"};
    static constexpr bool strict_text = true;
};

// A JSON string compiled as it is read: "a string regex" is what anything else is refused against.
template <>
struct json::Codec<mossbell::Regex> {
    template <class S>
    static ReadResult<void> read(S& src, mossbell::Regex& out);
    static void write(Writer& w, const mossbell::Regex& v);
};

template <>
struct json::Record<mossbell::RuleOs> {
    using T = mossbell::RuleOs;
    static constexpr std::string_view name = "RuleOs";
    static constexpr auto fields = std::tuple{field("name", &T::name, Presence::Optional),
                                              field("arch", &T::arch, Presence::Optional),
                                              field("version", &T::version, Presence::Optional)};
};

template <>
struct json::Record<mossbell::Rule> {
    using T = mossbell::Rule;
    static constexpr std::string_view name = "Rule";
    static constexpr auto fields = std::tuple{field("action", &T::action, Presence::Required),
                                              field("os", &T::os), field("features", &T::features)};
};
