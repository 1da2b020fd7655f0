// The most bytes an inflation holds at once, counted by this program's own global allocation
// functions: a program of its own, so that no other test runs on them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "nbt/gunzip.hpp"
#include "test_archives/archives.hpp"

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
// Each block starts with its size, kept as far ahead as any type's alignment asks.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* counted(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t now = live.fetch_add(size) + size;
    std::size_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void uncounted(void* p) noexcept {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - kHeader;
    live.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

// What the call holds at its peak beyond what was held before it.
template <class F>
std::size_t peak_of(F&& call) {
    const std::size_t before = live.load();
    peak = before;
    call();
    return peak.load() - before;
}

// Room for zlib's state and an error's text beside the output.
constexpr std::size_t kSlack = std::size_t{64} << 10;

TEST(NbtGunzipPeak, ABombIsRefusedAtTheCostOfItsLimitAtMost) {
    const std::string packed = test_kit::gzip(std::string(std::size_t{64} << 20, '\0'));
    // Not a power of two, so that doubling steps never land on it.
    const std::size_t limit = (std::size_t{16} << 20) + 12345;
    std::string error;
    const std::size_t held = peak_of([&] {
        auto out = nbt::gunzip(packed, limit);
        if (!out) error = out.error();
    });
    EXPECT_EQ(error, "gzip: output passes the limit of 16789561 bytes");
    EXPECT_LE(held, limit + kSlack);
}

// An output past what the trailer's hint may reserve (a ratio beyond NBT's usual) is not
// regrown on the way: it is held once, at its size.
TEST(NbtGunzipPeak, AnOutputPastItsHintIsHeldOnceAtItsSize) {
    const std::string data(std::size_t{20} << 20, '\0');
    const std::string packed = test_kit::gzip(data);
    bool same = false;
    const std::size_t held = peak_of([&] {
        auto out = nbt::gunzip(packed, std::size_t{32} << 20);
        same = out && *out == data;
    });
    EXPECT_TRUE(same);
    EXPECT_LE(held, data.size() + kSlack);
}

// The trailer's length sizes the output only within 128 times the input: a small gzip whose
// trailer (or whatever follows the stream, which reads as one) claims gigabytes reserves no
// more than that, far below the limit it is read under.
TEST(NbtGunzipPeak, ATrailerClaimingAHugeSizeReservesWithinTheRatio) {
    const std::string data = "level data, a few hundred bytes of it. " + std::string(300, 'x');
    const std::string packed = test_kit::gzip(data);
    std::string lying_trailer = packed;
    lying_trailer.replace(lying_trailer.size() - 4, 4, "\xF0\xFF\xFF\xFF");
    const struct {
        const char* name;
        std::string bytes;
        bool reads;
    } cases[] = {
        {"bytes after the stream claim 4 GiB", packed + "\xF0\xFF\xFF\xFF", true},
        {"the trailer itself claims 4 GiB", lying_trailer, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool same = false;
        const std::size_t held = peak_of([&] {
            auto out = nbt::gunzip(c.bytes, std::size_t{1} << 30);
            same = out && *out == data;
        });
        EXPECT_EQ(same, c.reads);
        EXPECT_LE(held, 128 * c.bytes.size() + kSlack);
    }
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { uncounted(p); }
