/*
 * Reads index.toml through the generic record reader, but writes it by building a TomlValue tree
 * by hand, which fixes the key order and what is left out.
 */
#include "packwiz/formats/index_file.hpp"

#include "packwiz/toml/toml_read.hpp"
#include "packwiz/toml/toml_writer.hpp"

namespace packwiz {

std::expected<Index, TomlError> parse_index_toml(std::string_view text) {
    return read_toml<Index>(text);
}

std::expected<std::string, std::string> write_index_toml(const Index& index) {
    std::vector<TomlValue> files;
    files.reserve(index.files.size());
    for (const IndexFile& f : index.files) {
        TomlValue entry = TomlValue::table();
        entry.add("file", TomlValue::string(f.file)).add("hash", TomlValue::string(f.hash));
        // Left out when false, which is the field's default, so reading the text gives the same
        // value.
        if (f.metafile) entry.add("metafile", TomlValue::of_bool(true));
        files.push_back(std::move(entry));
    }
    TomlValue doc = TomlValue::table();
    doc.add("hash-format", TomlValue::string(index.hash_format));
    // No entries, no sections: an empty array would be written as `files = []`.
    if (!files.empty()) doc.add("files", TomlValue::array(std::move(files)));
    return write_toml(doc);
}

}  // namespace packwiz
