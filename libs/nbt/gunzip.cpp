#include "nbt/gunzip.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace nbt {

bool looks_gzipped(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

std::expected<std::string, std::string> gunzip(std::string_view bytes, std::size_t limit) {
    if (!looks_gzipped(bytes)) return std::unexpected(std::string{"gzip: not a gzip stream"});
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip wrapper only.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::unexpected(std::string{"gzip: cannot start zlib"});
    std::string out;
    // The trailer's length (modulo 2^32) saves regrowing the output. It is only a hint (bytes
    // may follow the stream, and a file may lie), so it is bounded by the limit and by a ratio
    // that NBT rarely passes; an output past it simply grows.
    if (bytes.size() >= 18) {
        std::size_t hint = 0;
        for (std::size_t k = 0; k < 4; ++k)
            hint |= std::size_t{static_cast<unsigned char>(bytes[bytes.size() - 4 + k])} << (8 * k);
        constexpr std::size_t kMaxRatio = 128;
        hint =
            std::min({hint, limit,
                      bytes.size() > SIZE_MAX / kMaxRatio ? SIZE_MAX : bytes.size() * kMaxRatio});
        out.reserve(hint);
    }
    std::array<unsigned char, 32 * 1024> buffer{};
    std::size_t fed = 0;
    int status = Z_OK;
    std::string failure;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && fed < bytes.size()) {
            const std::size_t chunk = std::min<std::size_t>(bytes.size() - fed, 1u << 30);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
            stream.avail_in = static_cast<uInt>(chunk);
            fed += chunk;
        }
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = buffer.size() - stream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            failure = status == Z_BUF_ERROR ? std::string{"gzip: stream is cut short"}
                                            : fmt::format("gzip: damaged stream ({})",
                                                          stream.msg ? stream.msg : "zlib error");
            break;
        }
        if (produced > limit - out.size()) {
            failure = fmt::format("gzip: output passes the limit of {} bytes", limit);
            break;
        }
        out.append(reinterpret_cast<const char*>(buffer.data()), produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0 && fed == bytes.size()) {
            failure = "gzip: stream is cut short";
            break;
        }
    }
    inflateEnd(&stream);
    if (!failure.empty()) return std::unexpected(std::move(failure));
    return out;
}

}  // namespace nbt
