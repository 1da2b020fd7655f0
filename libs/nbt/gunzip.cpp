#include "nbt/gunzip.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace nbt {

namespace {

// Inflates one gzip stream a chunk at a time into `take`, which answers false to stop there.
// The failure's text, or nothing once the stream ended or `take` stopped it.
std::optional<std::string> inflate_chunks(std::string_view bytes,
                                          const std::function<bool(std::string_view)>& take) {
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip wrapper only.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return "gzip: cannot start zlib";
    std::array<unsigned char, 32 * 1024> buffer{};
    std::size_t fed = 0;
    int status = Z_OK;
    std::optional<std::string> failure;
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
        if (!take(std::string_view(reinterpret_cast<const char*>(buffer.data()), produced))) break;
        if (status == Z_OK && produced == 0 && stream.avail_in == 0 && fed == bytes.size()) {
            failure = "gzip: stream is cut short";
            break;
        }
    }
    inflateEnd(&stream);
    return failure;
}

}  // namespace

bool looks_gzipped(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

std::expected<std::string, std::string> gunzip(std::string_view bytes, std::size_t limit) {
    if (!looks_gzipped(bytes)) return std::unexpected(std::string{"gzip: not a gzip stream"});
    std::string out;
    // The trailer's length (modulo 2^32) sizes the output once. It is only a hint (bytes may
    // follow the stream, and a file may lie), so it is bounded by the limit and by a ratio
    // that NBT rarely passes.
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
    // The output never regrows: the old and the new buffer together would cost up to twice
    // the limit. Past what the hint reserved, the rest is only counted, and a stream within
    // the limit is inflated once more into a buffer of its size.
    std::size_t total = 0;
    bool over = false;
    bool fits = true;
    auto failure = inflate_chunks(bytes, [&](std::string_view chunk) {
        if (chunk.size() > limit - total) {
            over = true;
            return false;
        }
        total += chunk.size();
        if (fits && chunk.size() <= out.capacity() - out.size()) {
            out.append(chunk);
        } else if (fits) {
            fits = false;
            std::string().swap(out);
        }
        return true;
    });
    if (over)
        return std::unexpected(fmt::format("gzip: output passes the limit of {} bytes", limit));
    if (failure) return std::unexpected(std::move(*failure));
    if (fits) return out;
    out.reserve(total);
    failure = inflate_chunks(bytes, [&](std::string_view chunk) {
        if (chunk.size() > total - out.size()) return false;
        out.append(chunk);
        return true;
    });
    // The same bytes inflate the same way; anything else is a fault of the reading, not of them.
    if (failure || out.size() != total)
        return std::unexpected(std::string{"gzip: the stream inflated differently twice"});
    return out;
}

}  // namespace nbt
