/*
 * Declares small comparable structs together with the specialisations of json::Record, json::Enum
 * and json::Tagged that describe them to the codec as constexpr tables. A record table pairs each
 * key with a pointer to its member, so the structs themselves hold no JSON code. The
 * specialisations must stand in a namespace that encloses json, which is why json_test is closed
 * before them and opened again for the next types. Choice and WholeChoice share their
 * alternatives, and Positional and Counted have the same fields; apart from the name, the two
 * tables of such a pair differ in one setting.
 */
#pragma once
// A small record set that uses every kind the launcher's records use, shared by the codec's tests.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "json/record.hpp"

namespace json_test {

enum class Colour { Red, Green, Blue };

struct Inner {
    std::string name;
    bool flag = false;
    // Sample compares an optional Inner, so without this operator its own defaulted comparison
    // would be deleted.
    friend bool operator==(const Inner&, const Inner&) = default;
};

struct Sample {
    std::string id;
    std::optional<std::uint32_t> size;
    std::vector<std::string> tags;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> pair;
    Colour colour = Colour::Red;
    // Starts true, so a Sample made by default differs from one whose `on` was set to false.
    bool on = true;
    std::map<std::string, bool> switches;
    std::optional<Inner> inner;
    std::uint64_t count = 0;
    friend bool operator==(const Sample&, const Sample&) = default;
};

struct Choice {
    struct Nothing {
        friend bool operator==(const Nothing&, const Nothing&) = default;
    };
    struct Link {
        std::string url;
        bool fast = false;
        friend bool operator==(const Link&, const Link&) = default;
    };
    // Nothing comes first, so a Choice made by default holds Nothing.
    std::variant<Nothing, Link> value;
    friend bool operator==(const Choice&, const Choice&) = default;
};

}  // namespace json_test

template <>
struct json::Enum<json_test::Colour> {
    // Listed in enumerator order: index 1 is both Colour::Green and "green". The size is written
    // out, so a fourth name needs it raised, and a name taken away would leave an empty view at
    // the end.
    static constexpr std::array<std::string_view, 3> names{"red", "green", "blue"};
};

template <>
struct json::Record<json_test::Inner> {
    static constexpr std::string_view name = "Inner";
    static constexpr auto fields =
        std::tuple{json::field("name", &json_test::Inner::name, Presence::Required),
                   json::field("flag", &json_test::Inner::flag)};
};

template <>
struct json::Record<json_test::Sample> {
    using S = json_test::Sample;
    static constexpr std::string_view name = "Sample";
    // Only "colour" has a second name, and it has to spell out its Presence because the alias is
    // the argument after it.
    static constexpr auto fields = std::tuple{
        json::field("id", &S::id, Presence::Required),
        json::field("size", &S::size),
        json::field("tags", &S::tags),
        json::field("pair", &S::pair),
        json::field("colour", &S::colour, Presence::Defaulted, "color"),
        json::field("on", &S::on),
        json::field("switches", &S::switches),
        json::field("inner", &S::inner),
        json::field("count", &S::count),
    };
};

template <>
struct json::Record<json_test::Choice::Link> {
    static constexpr std::string_view name = "Choice::Link";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{json::field("url", &json_test::Choice::Link::url, Presence::Required),
                   json::field("fast", &json_test::Choice::Link::fast)};
};

template <>
struct json::Tagged<json_test::Choice> {
    static constexpr std::string_view tag = "kind";
    static constexpr std::string_view name = "Choice";
    // Same order as the alternatives of Choice::value: Nothing at 0, Link at 1.
    static constexpr std::array<std::string_view, 2> names{"nothing", "link"};
    static constexpr bool whole_first = false;
};

namespace json_test {

// The same choice taken in whole before its tag is looked at.
struct WholeChoice {
    // Uses Choice's own alternatives, so the one Record for Choice::Link describes the link of
    // both types.
    std::variant<Choice::Nothing, Choice::Link> value;
    friend bool operator==(const WholeChoice&, const WholeChoice&) = default;
};

}  // namespace json_test

template <>
struct json::Tagged<json_test::WholeChoice> {
    static constexpr std::string_view tag = "kind";
    static constexpr std::string_view name = "WholeChoice";
    static constexpr std::array<std::string_view, 2> names{"nothing", "link"};
    static constexpr bool whole_first = true;
};

namespace json_test {

// A defaulted field before a required one: a short array names the required field's position,
// or with `length_counts_present` the elements it holds.
struct Positional {
    std::string label;
    std::string id;
    friend bool operator==(const Positional&, const Positional&) = default;
};
// For `[]` the array holds 0 elements while id stands second, so counting elements and naming the
// position give different numbers.
struct Counted {
    std::string label;
    std::string id;
    friend bool operator==(const Counted&, const Counted&) = default;
};

}  // namespace json_test

template <>
struct json::Record<json_test::Positional> {
    static constexpr std::string_view name = "Positional";
    static constexpr auto fields =
        std::tuple{json::field("label", &json_test::Positional::label),
                   json::field("id", &json_test::Positional::id, Presence::Required)};
};

template <>
struct json::Record<json_test::Counted> {
    static constexpr std::string_view name = "Counted";
    static constexpr bool length_counts_present = true;
    static constexpr auto fields =
        std::tuple{json::field("label", &json_test::Counted::label),
                   json::field("id", &json_test::Counted::id, Presence::Required)};
};
