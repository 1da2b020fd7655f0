/*
 * Decides whether a list of rules applies to a host, and turns JSON strings into the compiled
 * patterns those rules use. A pattern is compiled while it is read, so a bad one fails there and
 * evaluation has no error to handle. rules_allow then folds the answers of rule_matches over the
 * list in order.
 */
#include "mossbell/moj_records/rules.hpp"

#include <re2/re2.h>

#include "json/codec.hpp"

namespace mossbell {

std::expected<Regex, std::string> Regex::compile(std::string source) {
    re2::RE2::Options options;
    options.set_max_mem(10 << 20);
    // Patterns come from downloaded documents: a bad one is the reader's error, not a log line.
    options.set_log_errors(false);
    // Compiled before `source` is moved into the result below; RE2 keeps its own copy of the
    // pattern.
    auto compiled = std::make_shared<const re2::RE2>(source, options);
    if (!compiled->ok()) return std::unexpected(compiled->error());
    return Regex{std::move(source), std::move(compiled)};
}

bool Regex::search(std::string_view text) const {
    // A default-constructed Regex has no compiled form and matches nothing.
    return compiled != nullptr &&
           re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *compiled);
}

bool rule_matches(const Rule& rule, const platform::HostIdentity& host,
                  const FeatureSet& features) {
    if (rule.os.name && *rule.os.name != host.os_name) return false;
    if (rule.os.arch && *rule.os.arch != host.arch) return false;
    if (rule.os.version && !rule.os.version->search(host.os_version)) return false;
    // A feature wanted as false must be absent: {"is_demo_user": false} fails once the set holds
    // that name.
    for (const auto& [feature, wanted] : rule.features)
        if (features.contains(feature) != wanted) return false;
    return true;
}

bool rules_allow(const std::optional<RuleList>& rules, const platform::HostIdentity& host,
                 const FeatureSet& features) {
    if (!rules) return true;
    // For [allow, disallow on osx], an osx host goes Disallow, Allow, Disallow and is refused; a
    // linux host skips the second rule and stays at Allow.
    RuleAction action = RuleAction::Disallow;
    for (const auto& rule : *rules)
        if (rule_matches(rule, host, features)) action = rule.action;
    return action == RuleAction::Allow;
}

}  // namespace mossbell

namespace json {

template <class S>
ReadResult<void> Codec<mossbell::Regex>::read(S& src, mossbell::Regex& out) {
    if (src.peek() != Peek::String) return std::unexpected(src.invalid_type("a string regex"));
    auto s = src.string();
    if (!s) return std::unexpected(s.error());
    auto compiled = mossbell::Regex::compile(std::move(*s));
    if (!compiled) return std::unexpected(src.here(std::move(compiled.error())));
    // Assigned only after the pattern compiled, so a failed read leaves `out` as it was.
    out = std::move(*compiled);
    return {};
}

void Codec<mossbell::Regex>::write(Writer& w, const mossbell::Regex& v) { w.string(v.source); }

// The template body stands in this source file, so other files can link only against the sources
// instantiated here.
template ReadResult<void> Codec<mossbell::Regex>::read(TextSource&, mossbell::Regex&);
template ReadResult<void> Codec<mossbell::Regex>::read(ValueSource&, mossbell::Regex&);

}  // namespace json
