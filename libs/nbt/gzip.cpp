#include "nbt/gzip.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace nbt {

namespace {

// zlib counts in 32-bit units; longer inputs are fed in chunks.
constexpr std::size_t kChunk = std::size_t{1} << 30;

void append_le32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

std::expected<std::string, std::string> gzip(std::string_view bytes) {
    z_stream stream{};
    // Negative window bits: raw deflate, so that the header and trailer are ours.
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::unexpected(std::string{"gzip: cannot start zlib"});
    std::string out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10);
    out.reserve(10 + deflateBound(&stream, static_cast<uLong>(bytes.size())) + 8);
    std::array<unsigned char, 64 * 1024> buffer{};
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t fed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && fed < bytes.size()) {
            const std::size_t chunk = std::min(bytes.size() - fed, kChunk);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
            stream.avail_in = static_cast<uInt>(chunk);
            crc = crc32(crc, stream.next_in, stream.avail_in);
            fed += chunk;
        }
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = deflate(&stream, fed == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            std::string failure =
                fmt::format("gzip: deflate failed ({})", stream.msg ? stream.msg : "zlib error");
            deflateEnd(&stream);
            return std::unexpected(std::move(failure));
        }
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    append_le32(out, static_cast<std::uint32_t>(crc));
    append_le32(out, static_cast<std::uint32_t>(bytes.size() & 0xFFFF'FFFFu));
    return out;
}

}  // namespace nbt
