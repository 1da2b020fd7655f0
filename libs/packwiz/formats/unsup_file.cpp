/*
 * Turns unsup.toml text into an UnsupToml and writes such text from flavor groups and assignments.
 * Reading is driven by the record descriptions in the header; only the two either-or types need
 * hand-written codecs, which try one form after the other. Writing first normalises names,
 * descriptions and sides with the small helpers, then builds a TomlValue tree and hands it to
 * write_toml. The written form is therefore not a mirror of the input.
 */
#include "packwiz/formats/unsup_file.hpp"

#include "packwiz/toml/toml_read.hpp"
#include "packwiz/toml/toml_writer.hpp"
#include "platform/unicode_space.hpp"

namespace packwiz {

std::vector<RawChoice> Choices::records() const {
    if (const auto* records = std::get_if<std::vector<RawChoice>>(&value)) return *records;
    std::vector<RawChoice> out;
    // The variant has two alternatives and the first was ruled out above, so this std::get finds
    // the id list.
    for (const auto& id : std::get<std::vector<std::string>>(value))
        out.push_back(RawChoice{id, {}, {}});
    return out;
}

std::vector<std::string> StringOrVec::list() const {
    if (const auto* one = std::get_if<std::string>(&value)) return {*one};
    return std::get<std::vector<std::string>>(value);
}

}  // namespace packwiz

namespace json {

// Each form is tried on the whole value in turn; only the enum's own message comes out.
template <class S>
ReadResult<void> Codec<packwiz::Choices>::read(S& src, packwiz::Choices& out) {
    // Records must come first, because this order decides what an empty array becomes: it fits
    // both forms and is to be read as records. out is assigned only once a whole form has fitted,
    // so a failed attempt leaves it as it was.
    if (auto records = packwiz::read_alternative<std::vector<packwiz::RawChoice>>(src)) {
        out.value = std::move(*records);
        return {};
    }
    if (auto ids = packwiz::read_alternative<std::vector<std::string>>(src)) {
        out.value = std::move(*ids);
        return {};
    }
    // The reasons of both attempts are dropped. The error is placed at the value itself, so for
    // ["a", 2] it points at the opening bracket.
    return std::unexpected(src.here("data did not match any variant of untagged enum Choices"));
}

template <class S>
ReadResult<void> Codec<packwiz::StringOrVec>::read(S& src, packwiz::StringOrVec& out) {
    // No value is both a string and an array, so the order of the two attempts does not affect the
    // result.
    if (auto one = packwiz::read_alternative<std::string>(src)) {
        out.value = std::move(*one);
        return {};
    }
    if (auto list = packwiz::read_alternative<std::vector<std::string>>(src)) {
        out.value = std::move(*list);
        return {};
    }
    return std::unexpected(src.here("data did not match any variant of untagged enum StringOrVec"));
}

// The templates are defined in this .cpp, so other files can link only against the instantiations
// named here. Reading from another source type needs its own line.
template ReadResult<void> Codec<packwiz::Choices>::read(packwiz::TomlSource&, packwiz::Choices&);
template ReadResult<void> Codec<packwiz::StringOrVec>::read(packwiz::TomlSource&,
                                                            packwiz::StringOrVec&);

}  // namespace json

namespace packwiz {

std::expected<UnsupToml, TomlError> parse_unsup_toml(std::string_view text) {
    return read_toml<UnsupToml>(text);
}

namespace {

// True for an empty text too.
bool blank(std::string_view s) { return platform::trim_unicode_space(s).empty(); }

// The name is tested trimmed but returned as given: " A " stays " A ", and "  " gives the id.
std::string name_or_id(const std::string& name, const std::string& id) {
    return blank(name) ? id : name;
}

// The description trimmed, when there is one that is not blank.
std::optional<std::string> kept_description(const std::optional<std::string>& d) {
    if (!d) return std::nullopt;
    std::string_view t = platform::trim_unicode_space(*d);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

// Compares case-sensitively after trimming: " client " gives "client", while "Client" and an empty
// side give "both".
std::string normal_side(std::string_view side) {
    std::string_view t = platform::trim_unicode_space(side);
    if (t == "client" || t == "server") return std::string(t);
    return "both";
}

TomlValue choice_table(const PackFlavorChoice& c) {
    TomlValue t = TomlValue::table();
    // The order of the add calls is the order of the keys in the written text.
    t.add("id", TomlValue::string(c.id)).add("name", TomlValue::string(name_or_id(c.name, c.id)));
    if (auto d = kept_description(c.description)) t.add("description", TomlValue::string(*d));
    return t;
}

TomlValue group_table(const PackFlavorGroup& g) {
    TomlValue t = TomlValue::table();
    t.add("name", TomlValue::string(name_or_id(g.name, g.id)));
    if (auto d = kept_description(g.description)) t.add("description", TomlValue::string(*d));
    t.add("side", TomlValue::string(normal_side(g.side)));
    std::vector<TomlValue> choices;
    for (const auto& c : g.choices) choices.push_back(choice_table(c));
    // No choices: `choices = []`; else one [[...choices]] block per choice.
    t.add("choices", TomlValue::array(std::move(choices)));
    return t;
}

}  // namespace

std::string write_unsup_toml(
    std::span<const PackFlavorGroup> groups,
    const std::map<std::string, std::vector<std::string>>& metafile_flavors) {
    // By id in byte order; a later group of the same id replaces the earlier one.
    std::map<std::string, const PackFlavorGroup*> by_id;
    // Holds pointers into the caller's span, which stays in place for the whole call. With ids b,
    // a, b the map ends up as a, then the second b.
    for (const auto& g : groups) by_id[g.id] = &g;

    TomlValue doc = TomlValue::table();
    if (!by_id.empty()) {
        TomlValue table = TomlValue::table();
        for (const auto& [id, g] : by_id) table.add(id, group_table(*g));
        doc.add("flavor_groups", std::move(table));
    }
    TomlValue assigned = TomlValue::table();
    for (const auto& [key, flavors] : metafile_flavors) {
        // A metafile without flavors would assign nothing, so it gets no table.
        if (flavors.empty()) continue;
        assigned.add(key, TomlValue::table().add("flavors", TomlValue::strings(flavors)));
    }
    // Tested on the built table, not on metafile_flavors, because that map may hold nothing but
    // empty lists.
    if (!assigned.entries.empty()) doc.add("metafile", std::move(assigned));

    auto text = write_toml(doc);
    // A refusal by the writer, for instance over a name that is not UTF-8, comes out as empty
    // text, which callers cannot tell from having nothing to write.
    return text ? std::move(*text) : std::string();
}

}  // namespace packwiz
