#include "nbt/gunzip.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>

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
