/*
 * Reads pack.toml through the record reader and writes it from a hand-built tree. The index and
 * versions tables are completed first, then moved into the root document after its plain keys.
 */
#include "packwiz/formats/pack_file.hpp"

#include "packwiz/toml/toml_read.hpp"
#include "packwiz/toml/toml_writer.hpp"

namespace packwiz {

std::expected<Pack, TomlError> parse_pack_toml(std::string_view text) {
    return read_toml<Pack>(text);
}

std::expected<std::string, std::string> write_pack_toml(const Pack& pack) {
    TomlValue index = TomlValue::table();
    index.add("file", TomlValue::string(pack.index.file))
        .add("hash-format", TomlValue::string(pack.index.hash_format))
        .add("hash", TomlValue::string(pack.index.hash));

    const Versions& v = pack.versions;
    TomlValue versions = TomlValue::table();
    // Unlike the loaders below, this key is written even without a value, so an absent version and
    // an empty one give the same text.
    versions.add("minecraft", TomlValue::string(v.minecraft.value_or("")));
    // The array order is the order in the text. It holds pointers into pack, so the strings are
    // not copied here.
    const std::pair<std::string_view, const std::optional<std::string>*> loaders[] = {
        {"neoforge", &v.neoforge},
        {"forge", &v.forge},
        {"fabric", &v.fabric},
        {"quilt", &v.quilt},
        {"unsup", &v.unsup}};
    // value points to an optional: *value tests whether it is set, **value is the string.
    for (const auto& [key, value] : loaders)
        if (*value) versions.add(std::string(key), TomlValue::string(**value));

    TomlValue doc = TomlValue::table();
    doc.add("name", TomlValue::string(pack.name))
        .add("author", TomlValue::string(pack.author))
        .add("version", TomlValue::string(pack.version))
        .add("pack-format", TomlValue::string(pack.pack_format))
        .add("index", std::move(index))
        .add("versions", std::move(versions));
    return write_toml(doc);
}

}  // namespace packwiz
