/*
 * Turns metafile text into a MetaFile and back. Reading is left to read_toml and the json::Record
 * field lists, while writing builds a tree of TomlValue tables and hands it to write_toml.
 * Optional parts are added only when set, so key order and omissions are decided here.
 */
#include "packwiz/formats/metafile.hpp"

#include "packwiz/toml/toml_read.hpp"
#include "packwiz/toml/toml_writer.hpp"

namespace packwiz {

std::expected<MetaFile, TomlError> parse_metafile(std::string_view text) {
    return read_toml<MetaFile>(text);
}

std::expected<std::string, std::string> write_metafile_toml(const MetaFile& meta) {
    const Download& d = meta.download;
    TomlValue download = TomlValue::table();
    // An absent url gives no key at all, so it stays distinct from an empty one.
    if (d.url) download.add("url", TomlValue::string(*d.url));
    download.add("hash-format", TomlValue::string(d.hash_format))
        .add("hash", TomlValue::string(d.hash));
    if (d.mode) download.add("mode", TomlValue::string(*d.mode));

    TomlValue doc = TomlValue::table();
    doc.add("name", TomlValue::string(meta.name))
        .add("filename", TomlValue::string(meta.filename))
        .add("side", TomlValue::string(meta.side))
        .add("download", std::move(download));

    if (meta.update) {
        // Only sub-tables: the writer gives `update` no header of its own.
        TomlValue update = TomlValue::table();
        // Each platform is tested on its own, so a file may carry both; modrinth goes in first and
        // therefore comes first in the text.
        if (const auto& m = meta.update->modrinth) {
            TomlValue modrinth = TomlValue::table();
            modrinth.add("mod-id", TomlValue::string(m->mod_id))
                .add("version", TomlValue::string(m->version));
            update.add("modrinth", std::move(modrinth));
        }
        if (const auto& c = meta.update->curseforge) {
            TomlValue curseforge = TomlValue::table();
            curseforge.add("project-id", TomlValue::of_integer(c->project_id))
                .add("file-id", TomlValue::of_integer(c->file_id));
            update.add("curseforge", std::move(curseforge));
        }
        doc.add("update", std::move(update));
    }

    if (const auto& o = meta.option) {
        TomlValue option = TomlValue::table();
        option.add("optional", TomlValue::of_bool(o->optional));
        // False is the default when reading, so only true needs a key.
        if (o->default_) option.add("default", TomlValue::of_bool(true));
        // An empty description is dropped like an absent one, so it comes back as absent after a
        // write and a read.
        if (o->description && !o->description->empty())
            option.add("description", TomlValue::string(*o->description));
        doc.add("option", std::move(option));
    }
    return write_toml(doc);
}

}  // namespace packwiz
