#pragma once
// One file the launcher can fetch: where it lies and, when the metadata says so, its length
// and SHA-1 digest. It also stands flattened among the keys of other records.

#include <cstdint>
#include <cstdio>
#include <expected>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>

#include "json/hex_bytes.hpp"
#include "json/record.hpp"

namespace mossbell {

struct Download {
    std::string url;
    std::optional<std::uint32_t> size;
    std::optional<json::Sha1> sha1;
    friend bool operator==(const Download&, const Download&) = default;
};

struct FileDigest {
    std::uint64_t size = 0;
    json::Sha1 sha1;
};

// The length and SHA-1 of what remains of an open file, read in 8 KiB pieces.
std::expected<FileDigest, std::error_code> file_digest(std::FILE* file);

}  // namespace mossbell

template <>
struct json::Record<mossbell::Download> {
    using T = mossbell::Download;
    static constexpr std::string_view name = "Download";
    static constexpr auto fields = std::tuple{field("url", &T::url, Presence::Required),
                                              field("size", &T::size, Presence::Optional),
                                              field("sha1", &T::sha1, Presence::Optional)};
};
