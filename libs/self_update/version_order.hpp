#pragma once
// Semantic versions (MAJOR.MINOR.PATCH, an optional pre-release after "-" and build data after
// "+") and their precedence, by which an update counts as newer than the running launcher.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace self_update {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;  // the dot-separated identifiers after "-"
    std::string build;                     // after "+": no part of the precedence
};

// Nothing when the text is not a semantic version: numbers with leading zeros, empty
// identifiers and characters outside [0-9A-Za-z-] are refused. One leading "v" is allowed, as
// release tags carry it.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// Precedence: the numbers in turn; a pre-release ranks below its release; pre-release
// identifiers compare numerically when both are numbers, numbers below words, words by bytes, and
// a shorter list that is a prefix of a longer one ranks lower. Build data is ignored.
std::strong_ordering precedence(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace self_update
