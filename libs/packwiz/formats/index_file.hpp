#pragma once
// index.toml, the list of a packwiz pack's files: each a file fetched as it is or a metafile
// that says where its content comes from. Read by the installer and the pack inspection,
// written by the pack writer.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "packwiz/toml/toml_error.hpp"

namespace packwiz {

struct IndexFile {
    std::string file;                        // relative to the folder of pack.toml, '/'-separated
    std::string hash;                        // hexadecimal; empty: none
    std::optional<std::string> hash_format;  // absent: the index's
    std::optional<std::string> alias;        // kept, not used
    bool metafile = false;                   // a .pw.toml metafile, not the file itself
    bool preserve = false;                   // an existing copy is never replaced

    friend bool operator==(const IndexFile&, const IndexFile&) = default;
};

struct Index {
    std::string hash_format = "sha256";
    std::vector<IndexFile> files;  // in file order

    friend bool operator==(const Index&, const Index&) = default;
};

// The entry's own hash-format, else the index's.
inline const std::string& effective_hash_format(const Index& index, const IndexFile& entry) {
    return entry.hash_format ? *entry.hash_format : index.hash_format;
}

// The Index of a whole index.toml text, or the reader's error. Touches nothing else.
std::expected<Index, TomlError> parse_index_toml(std::string_view text);

// The text of index.toml for `index`: hash-format, then one [[files]] section per entry in the
// given order with file, hash and `metafile = true` on metafile entries only (an entry's
// hash-format, alias and preserve are never written). The error is the TOML writer's message.
std::expected<std::string, std::string> write_index_toml(const Index& index);

}  // namespace packwiz

template <>
struct json::Record<packwiz::IndexFile> {
    using T = packwiz::IndexFile;
    static constexpr std::string_view name = "IndexFile";
    static constexpr auto fields = std::tuple{field("file", &T::file, Presence::Required),
                                              field("hash", &T::hash),
                                              field("hash-format", &T::hash_format),
                                              field("alias", &T::alias),
                                              field("metafile", &T::metafile),
                                              field("preserve", &T::preserve)};
};

template <>
struct json::Record<packwiz::Index> {
    using T = packwiz::Index;
    static constexpr std::string_view name = "Index";
    static constexpr auto fields =
        std::tuple{field("hash-format", &T::hash_format), field("files", &T::files)};
};
