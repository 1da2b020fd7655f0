#pragma once
// gzip undone with zlib through a 32 KiB buffer, with a cap on the output.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace nbt {

// True when `bytes` begin with the gzip magic 1F 8B.
bool looks_gzipped(std::string_view bytes);

// Inflates one gzip stream. Fails on bytes that are not gzip, a damaged or cut stream, and when
// the output would pass `limit` bytes. Bytes after the stream's end are ignored. The output's
// buffer is sized once and never passes the limit, so a refusal costs no more than the limit.
std::expected<std::string, std::string> gunzip(std::string_view bytes, std::size_t limit);

}  // namespace nbt
