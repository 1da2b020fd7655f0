/*
 * Reads modrinth.index.json text into records and lists the files that are optional on the client
 * as rows. client_need decides which files count, OptionalEntryOfIndex walks them one at a time,
 * and optional_entries_of_index collects the whole walk.
 */
#include "vexora-core/modpack/mrpack_index.hpp"

#include "json/codec.hpp"
#include "vexora-core/modpack/display_names.hpp"

namespace vexora {

namespace mrpack {

ClientNeed client_need(const IndexFile& file) {
    // Required is the fallback: a file without env, or with a client value not named here, is not
    // left out by mistake.
    if (!file.env) return ClientNeed::Required;
    if (file.env->client == "unsupported") return ClientNeed::Unsupported;
    if (file.env->client == "optional") return ClientNeed::Optional;
    return ClientNeed::Required;
}

}  // namespace mrpack

json::ReadResult<mrpack::Index> parse_mrpack_index(std::string_view text) {
    return json::read_text<mrpack::Index>(text);
}

CoreError mrpack_index_error(const json::JsonReadError& error) {
    return CoreError::modpack("parse modrinth.index.json: " + error.to_string());
}

CoreResult<mrpack::Index> read_mrpack_index(std::string_view text) {
    auto index = parse_mrpack_index(text);
    if (!index) return std::unexpected(mrpack_index_error(index.error()));
    return std::move(*index);
}

namespace {

// Without a slash find gives npos and the whole path is returned: "mods/a.jar" gives "mods",
// "a.jar" gives "a.jar".
std::string first_component(const std::string& path) { return path.substr(0, path.find('/')); }

OptionalMod optional_row(const mrpack::IndexFile& file) {
    OptionalMod row;
    row.id = file.path;
    row.name = display_name_from_file(file.path);
    row.optional = true;
    // env is read without a test, so this may be called only for files whose client_need is
    // Optional, which implies env is present.
    row.side = file.env->server == "unsupported" ? "client" : "both";
    row.category = first_component(file.path);
    return row;
}

}  // namespace

std::optional<OptionalMod> OptionalEntryOfIndex::next() {
    while (position_ < index_->files.size()) {
        // The position moves on before the test, so no file is seen twice and calls after the end
        // keep returning nothing.
        const mrpack::IndexFile& file = index_->files[position_++];
        if (mrpack::client_need(file) == mrpack::ClientNeed::Optional) return optional_row(file);
    }
    return std::nullopt;
}

std::vector<OptionalMod> optional_entries_of_index(const mrpack::Index& index) {
    std::vector<OptionalMod> rows;
    OptionalEntryOfIndex entries(index);
    while (auto row = entries.next()) rows.push_back(std::move(*row));
    return rows;
}

}  // namespace vexora
