/*
 * Writes a zip to disk field by field, so that entries of great size cost little memory. Each
 * entry gets a local header with zero sizes, then its data from write_run or write_noise, after
 * which the header is patched by seeking back. The returned Written values and the offsets then
 * feed the central directory and the end record. There are no zip64 records, so offsets and sizes
 * stop at 32 bits, which Out::u32 enforces.
 */
#include "test_kit/inflating_zip.hpp"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace test_kit {
namespace {

// Length of the repeated run and of a noise chunk; a multiple of 8, so only an entry's last chunk
// can cut a noise word short.
constexpr std::size_t kRun = std::size_t{1} << 20;
constexpr std::uint16_t kUtf8Names = 0x0800;
constexpr std::uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Owns the output file and stores numbers little-endian. Failed writes and seeks throw; the file
// is then closed but stays on disk.
class Out {
public:
    explicit Out(const std::filesystem::path& file)
        : file_(std::fopen(file.c_str(), "wb"), &std::fclose) {
        if (!file_) throw std::runtime_error("cannot create " + file.string());
    }
    void bytes(std::string_view data) {
        if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file_.get()) != data.size())
            throw std::runtime_error("cannot write a zip file");
    }
    void u16(std::uint32_t value) { little(value, 2); }
    void u32(std::uint64_t value) {
        if (value > std::numeric_limits<std::uint32_t>::max())
            throw std::runtime_error("a zip without zip64 holds nothing past 4 GiB");
        little(value, 4);
    }
    std::uint64_t at() const { return static_cast<std::uint64_t>(::ftello(file_.get())); }
    void seek(std::uint64_t offset) {
        if (::fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
            throw std::runtime_error("cannot seek in a zip file");
    }
    void close() {
        // release() keeps the destructor from closing twice. The result counts because buffered
        // bytes may first meet a write error here.
        if (std::fclose(file_.release()) != 0) throw std::runtime_error("cannot finish a zip file");
    }

private:
    void little(std::uint64_t value, int count) {
        char out[4];
        // Lowest byte first: 0x04034b50 becomes 50 4b 03 04. `count` may not pass 4, the size of
        // `out`.
        for (int i = 0; i < count; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        bytes(std::string_view(out, static_cast<std::size_t>(count)));
    }
    File file_;
};

// Raw deflate, each call's input flushed to a byte boundary (or finished) into a string.
class Deflater {
public:
    Deflater() {
        if (deflateInit2(&z_, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("cannot start zlib");
    }
    // A copy would share zlib's state, which both destructors would then free.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater() { deflateEnd(&z_); }

    std::string take(std::string_view in, int flush) {
        std::string out;
        std::array<unsigned char, 64 * 1024> buffer{};
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z_.avail_in = static_cast<uInt>(in.size());
        for (;;) {
            z_.next_out = buffer.data();
            z_.avail_out = static_cast<uInt>(buffer.size());
            const int status = deflate(&z_, flush);
            if (status == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z_.avail_out);
            // Finishing is over at Z_STREAM_END; a flush is over once deflate leaves room in the
            // buffer. After an exactly full buffer one more call may report Z_BUF_ERROR, which
            // only means nothing was left.
            if (flush == Z_FINISH ? status == Z_STREAM_END : z_.avail_out != 0) return out;
        }
    }

private:
    z_stream z_{};
};

// What both headers record of an entry; the defaults serve a folder and the placeholder.
struct Written {
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
};

std::uint32_t crc_of(std::uint32_t crc, std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Filler bytes after the head. A head longer than `size` is still written whole, and the tail is
// 0.
std::uint64_t tail_of(const MadeEntry& e) {
    return e.size > e.head.size() ? e.size - e.head.size() : 0;
}

// A run of one byte: the head, then one compressed run repeated as often as it fits, then the
// rest. A full flush starts each piece afresh, so the repeated bytes decode the same each time.
Written write_run(Out& out, const MadeEntry& e) {
    // With a head of 10 bytes and a size of 3145743 the tail is 3145733: 3 runs of 1 MiB and a
    // rest of 5.
    const std::uint64_t tail = tail_of(e);
    const std::uint64_t runs = tail / kRun;
    const std::string rest(static_cast<std::size_t>(tail % kRun), e.fill);
    Written w{8, crc_of(0, e.head), 0, e.head.size() + tail};
    Deflater deflater;
    const auto put = [&](const std::string& piece) {
        out.bytes(piece);
        w.compressed += piece.size();
    };
    put(deflater.take(e.head, tail == 0 ? Z_FINISH : Z_FULL_FLUSH));
    if (runs > 0) {
        const std::string run(kRun, e.fill);
        const std::string packed = deflater.take(run, Z_FULL_FLUSH);
        const std::uint32_t run_crc = crc_of(0, run);
        for (std::uint64_t i = 0; i < runs; ++i) {
            put(packed);
            // crc32_combine derives the checksum of the joined data from those of both parts, so
            // the run is hashed just once.
            w.crc = static_cast<std::uint32_t>(crc32_combine(w.crc, run_crc, kRun));
        }
    }
    // Needed even when `rest` is empty, as Z_FINISH writes the block that ends the stream. With no
    // tail the head has already finished it.
    if (tail > 0) {
        put(deflater.take(rest, Z_FINISH));
        w.crc = crc_of(w.crc, rest);
    }
    return w;
}

// Stored without compression and from a fixed seed, so equal entries give equal bytes. One chunk
// is in memory at a time.
Written write_noise(Out& out, const MadeEntry& e) {
    Written w{0, crc_of(0, e.head), 0, e.head.size() + tail_of(e)};
    out.bytes(e.head);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::vector<char> chunk(kRun);
    for (std::uint64_t left = tail_of(e); left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kRun));
        for (std::size_t i = 0; i < n; i += 8) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            for (std::size_t k = 0; k < 8 && i + k < n; ++k)
                chunk[i + k] = static_cast<char>((state >> (8 * k)) & 0xFF);
        }
        const std::string_view piece(chunk.data(), n);
        out.bytes(piece);
        w.crc = crc_of(w.crc, piece);
        left -= n;
    }
    w.compressed = w.size;
    return w;
}

// The three fields lie together in this order in both headers. `claimed` replaces only the
// uncompressed size; the CRC and compressed size still describe what was written.
void sizes(Out& out, const Written& w, std::optional<std::uint64_t> claimed = std::nullopt) {
    out.u32(w.crc);
    out.u32(w.compressed);
    out.u32(claimed.value_or(w.size));
}

}  // namespace

void write_zip_file(const std::filesystem::path& file, std::span<const MadeEntry> entries) {
    Out out(file);
    std::vector<std::pair<std::uint64_t, Written>> placed;
    for (const MadeEntry& e : entries) {
        const std::uint64_t offset = out.at();
        const bool folder = e.name.ends_with('/');
        out.u32(0x04034b50);
        out.u16(20);
        out.u16(kUtf8Names);
        out.u16(folder || e.noise ? 0 : 8);
        out.u16(0);
        out.u16(kDosDate);
        sizes(out, Written{});  // filled in once the data is written
        out.u16(static_cast<std::uint32_t>(e.name.size()));
        out.u16(0);
        out.bytes(e.name);
        Written w;
        if (!folder) w = e.noise ? write_noise(out, e) : write_run(out, e);
        const std::uint64_t end = out.at();
        // The CRC lies after the signature (4 bytes) and five 2-byte fields: 4 + 10 = 14.
        out.seek(offset + 14);
        sizes(out, w, e.claimed);
        // Back to the end, or the next header would overwrite this entry.
        out.seek(end);
        placed.emplace_back(offset, w);
    }
    const std::uint64_t directory = out.at();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MadeEntry& e = entries[i];
        const auto& [offset, w] = placed[i];
        const bool folder = e.name.ends_with('/');
        out.u32(0x02014b50);
        out.u16((3 << 8) | 20);  // made on Unix, so the external attributes hold a mode
        out.u16(20);
        out.u16(kUtf8Names);
        out.u16(w.method);
        out.u16(0);
        out.u16(kDosDate);
        sizes(out, w, e.claimed);
        out.u16(static_cast<std::uint32_t>(e.name.size()));
        out.u16(0);
        out.u16(0);
        out.u16(0);
        out.u16(0);
        out.u32(std::uint64_t{folder ? 040755u : 0100644u} << 16);
        out.u32(offset);
        out.bytes(e.name);
    }
    const std::uint64_t directory_size = out.at() - directory;
    out.u32(0x06054b50);
    out.u16(0);
    out.u16(0);
    out.u16(static_cast<std::uint32_t>(entries.size()));
    out.u16(static_cast<std::uint32_t>(entries.size()));
    out.u32(directory_size);
    out.u32(directory);
    out.u16(0);
    // Closed by hand, since the destructor would ignore a failed flush.
    out.close();
}

}  // namespace test_kit
