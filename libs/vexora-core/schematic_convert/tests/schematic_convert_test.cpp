// The conversion frame around the format readers and writers: which requests are copied or
// refused, decompression and parsing failures, progress and cancellation, the gzip output, and
// the bounds that hold whatever a file claims.
#include "vexora-core/schematic_convert/schematic_convert.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nbt/gunzip.hpp"
#include "nbt/gzip.hpp"
#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"

namespace vexora {
namespace {

using nbt::Compound;
using nbt::Kind;
using nbt::List;

// Hand-assembled big-endian NBT, for files no writer would make.
struct Bytes {
    // The bytes gathered so far. Each method appends to them and returns the object, so calls
    // chain in file order. Nothing compares a written count with what follows, which lets a
    // fixture claim more elements than it holds.
    std::string b;
    Bytes& u8(unsigned v) {
        // The mask keeps the lowest byte, so the wider writers can pass shifted values as they
        // are: i16(0x0102) passes 0x01 and then 0x0102, which gives the bytes 01 02.
        b.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Bytes& i16(unsigned v) { return u8(v >> 8).u8(v); }
    Bytes& i32(std::uint32_t v) { return u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); }
    // Writes the head of an entry: kind, two-byte name length and name. The payload is left to the
    // caller. For a List that means the element kind, a four-byte count and then the elements.
    Bytes& tag(Kind kind, std::string_view name) {
        u8(static_cast<unsigned>(kind)).i16(static_cast<unsigned>(name.size()));
        b += name;
        return *this;
    }
};

// Opens the unnamed root with three bytes, the kind and a zero name length. It stays open, so a
// fixture that is to be complete must end with u8(0).
Bytes root() { return Bytes{}.tag(Kind::Compound, ""); }

// A 1×1×2 structure of stone over air, built as the tree a file would hold.
Compound structure_tree(std::vector<std::int32_t> size = {1, 2, 1}) {
    Compound stone;
    stone.add("Name", std::string("minecraft:stone"));
    Compound block;
    // The only listed block sits at 0, 0, 0 and points at palette index 0, the stone. The default
    // size spans two cells, so the other has no entry. The size argument can claim any extent
    // without the tree growing, which the 2^31 case below relies on.
    block.add("pos", List{Kind::Int, std::vector<std::int32_t>{0, 0, 0}});
    block.add("state", std::int32_t{0});
    Compound tree;
    tree.add("DataVersion", std::int32_t{3465});
    tree.add("size", List{Kind::Int, std::move(size)});
    tree.add("palette", List{Kind::Compound, std::vector<nbt::Value>{stone}});
    tree.add("blocks", List{Kind::Compound, std::vector<nbt::Value>{block}});
    tree.add("entities", List::empty_of(Kind::Compound));
    return tree;
}

std::string raw_structure() { return *nbt::write_tree("", structure_tree()); }

// Pairs the result with the reports in the order they arrived, so a test can tell how far a
// conversion got before it ended.
struct Outcome {
    CoreResult<std::string> result;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
};

// `cancel_at`: the progress count at which the callback sets the flag.
Outcome convert(std::string_view data, std::string_view from, std::string_view to,
                bool cancelled = false, std::optional<std::uint64_t> cancel_at = std::nullopt) {
    runtime::StopSource cancel;
    if (cancelled) cancel.request_stop();
    // The record has to exist before the call, since the callback appends to its progress while
    // the conversion is still running. The error it starts with is overwritten by the call's
    // result.
    Outcome run{std::unexpected(CoreError::other("not run")), {}};
    run.result = convert_schematic_bytes(data, from, to, cancel.get_token(),
                                         [&](const runtime::Progress& p) {
                                             run.progress.emplace_back(p.current, p.total);
                                             // An empty optional equals no number, so without
                                             // cancel_at the flag is never set here. The report is
                                             // stored first, which is why a stop at 50 still
                                             // leaves {50, 100} in the list.
                                             if (cancel_at == p.current) cancel.request_stop();
                                         });
    return run;
}

using Progress = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
// Expected when a request is copied, refused for its formats or already cancelled: all of these
// end before the first report.
const Progress kNone{};
// The reports of a full run. Failures in decompression, parsing and reading all leave just the
// first one, so 50 is reached only after the input has been read.
const Progress kAll{{0, 100}, {50, 100}, {90, 100}, {100, 100}};
// Serves both as the expected text and, in the loop below, as the sign that a row expects the
// Cancelled kind.
const std::string kCancelled = "the operation was cancelled";

TEST(SchematicConvert, FrameTable) {
    const std::string garbage = "not a schematic at all";
    const std::string gzipped = *nbt::gzip("still not one");
    const std::string raw = raw_structure();
    const std::string packed = *nbt::gzip(raw);
    struct Case {
        const char* label;
        std::string data;
        std::string from, to;
        bool cancelled = false;
        std::optional<std::uint64_t> cancel_at;
        std::string error;  // empty: succeeds
        Progress progress;
    };
    // Together the rows fix the order of the checks: equal format names copy the input first, then
    // an unsupported pair is refused, then the flag is looked at, and only then is 0 reported and
    // the input touched. Swapping two of these steps changes either the error or the progress of a
    // row.
    const std::vector<Case> cases = {
        {"same format copies garbage", garbage, "schem", "schem", false, {}, "", kNone},
        {"same format copies gzip", gzipped, "litematic", "litematic", false, {}, "", kNone},
        {"same format copies even when cancelled", garbage, "nbt", "nbt", true, {}, "", kNone},
        {"same text copies an unknown format",
         garbage,
         "mcstructure",
         "mcstructure",
         false,
         {},
         "",
         kNone},
        {"mcstructure is not converted",
         raw,
         "mcstructure",
         "nbt",
         false,
         {},
         "modpack error: conversion from .mcstructure to .nbt is not supported",
         kNone},
        {"names are compared with case",
         raw,
         "NBT",
         "schem",
         false,
         {},
         "modpack error: conversion from .NBT to .schem is not supported",
         kNone},
        {"an upper-case target",
         raw,
         "nbt",
         "Schem",
         false,
         {},
         "modpack error: conversion from .nbt to .Schem is not supported",
         kNone},
        {"the format check comes before the cancel check",
         raw,
         "nbt",
         "mcstructure",
         true,
         {},
         "modpack error: conversion from .nbt to .mcstructure is not supported",
         kNone},
        {"raw NBT is accepted", raw, "nbt", "schem", false, {}, "", kAll},
        {"gzip NBT is accepted", packed, "nbt", "litematic", false, {}, "", kAll},
        {"gzip inside gzip",
         *nbt::gzip(packed),
         "nbt",
         "schem",
         false,
         {},
         "modpack error: invalid .nbt schematic: from_bytes expects raw NBT, but input appears to "
         "be gzipped",
         {{0, 100}}},
        {"empty input",
         "",
         "schem",
         "nbt",
         false,
         {},
         "modpack error: invalid .schem schematic: invalid nbt: no root compound",
         {{0, 100}}},
        {"damaged gzip",
         packed.substr(0, packed.size() / 2),
         "nbt",
         "schem",
         false,
         {},
         "modpack error: invalid compressed schematic: gzip: stream is cut short",
         {{0, 100}}},
        {"the reader's error is the conversion's",
         *nbt::write_tree("", Compound{}),
         "nbt",
         "schem",
         false,
         {},
         "modpack error: structure has no valid size",
         {{0, 100}}},
        {"cancelled before the call", raw, "nbt", "schem", true, {}, kCancelled, kNone},
        {"cancelled at 0", raw, "nbt", "schem", false, 0, kCancelled, {{0, 100}}},
        {"cancelled at 50", raw, "nbt", "schem", false, 50, kCancelled, {{0, 100}, {50, 100}}},
        {"a flag set at 90 is not seen again", raw, "nbt", "schem", false, 90, "", kAll},
    };
    for (const auto& c : cases) {
        const Outcome run = convert(c.data, c.from, c.to, c.cancelled, c.cancel_at);
        // Compared before the rows split into successes and failures, so failing rows also prove
        // where the conversion stopped.
        EXPECT_EQ(run.progress, c.progress) << c.label;
        if (c.error.empty()) {
            ASSERT_TRUE(run.result) << c.label << ": " << run.result.error().message();
            // Only a copy can be compared with its input. The content of converted output is
            // checked in the next test.
            if (c.from == c.to) {
                EXPECT_EQ(*run.result, c.data) << c.label;
            }
            continue;
        }
        ASSERT_FALSE(run.result) << c.label;
        EXPECT_EQ(run.result.error().message(), c.error) << c.label;
        // Compares two booleans, so it fails both when a cancellation has another kind and when
        // any other error claims to be one.
        EXPECT_EQ(run.result.error().is(CoreError::Kind::Cancelled), c.error == kCancelled)
            << c.label;
    }
}

TEST(SchematicConvert, OutputIsGzipWithTheFixedHeaderAndReadsBack) {
    // The same structure goes in raw and gzipped, and both must pass every check below.
    for (const std::string& input : {raw_structure(), *nbt::gzip(raw_structure())}) {
        const Outcome to_schem = convert(input, "nbt", "schem");
        ASSERT_TRUE(to_schem.result) << to_schem.result.error().message();
        // The explicit length of 10 is needed because the literal contains zero bytes. Without it
        // the expected string would end after the third byte.
        EXPECT_EQ(to_schem.result->substr(0, 10),
                  std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10));
        auto inflated = nbt::gunzip(*to_schem.result, 1 << 20);
        ASSERT_TRUE(inflated) << inflated.error();
        auto tree = nbt::read_tree(*inflated);
        ASSERT_TRUE(tree) << tree.error();
        EXPECT_EQ(tree->name, "");

        // And back: the one stone block, the data version kept, air not listed.
        const Outcome back = convert(*to_schem.result, "schem", "nbt");
        ASSERT_TRUE(back.result) << back.result.error().message();
        auto again = nbt::read_tree(*nbt::gunzip(*back.result, 1 << 20));
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(*again->compound.find("DataVersion"), nbt::Value{std::int32_t{3465}});
        // Declared as a Value so that it compares directly with what find points to.
        const nbt::Value size = List{Kind::Int, std::vector<std::int32_t>{1, 2, 1}};
        EXPECT_EQ(*again->compound.find("size"), size);
        EXPECT_EQ(again->compound.find("blocks")->list()->size(), 1u);
    }
}

// A gzip stream of `total` zero bytes, deflated a chunk at a time so that the test never holds
// the inflated bytes.
std::string gzipped_zeros(std::size_t total) {
    // Zero initialisation matters twice: zlib requires its allocator fields to be set before
    // deflateInit2, where null selects the defaults, and avail_in of 0 makes the first pass of the
    // loop load input.
    z_stream stream{};
    // Adding 16 to the window bits asks zlib for a gzip wrapper instead of its own. Level 9 helps
    // to keep the fixture small.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string chunk(1 << 20, '\0');
    std::array<unsigned char, 64 * 1024> buffer{};
    std::string out;
    std::size_t fed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // New input is loaded only once the last part is used up. Resetting avail_in earlier would
        // lose bytes that fed already counts, and the stream would inflate to less than total.
        if (stream.avail_in == 0 && fed < total) {
            // The same chunk is handed over again and again, and the last part is trimmed to what
            // remains. For 1 GiB plus 1 MiB that makes 1025 full chunks.
            const std::size_t part = std::min(chunk.size(), total - fed);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
            stream.avail_in = static_cast<uInt>(part);
            fed += part;
        }
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        // Z_FINISH is passed once everything has been fed and consumed, so the call that receives
        // the last part still uses Z_NO_FLUSH. From then on the condition stays true, as zlib
        // expects Z_FINISH to be repeated until it returns Z_STREAM_END.
        status = deflate(&stream, fed == total && stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        // Only the filled part of the buffer is taken: its size less the room deflate left over.
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return out;
}

std::string nested_lists(int depth) {
    Bytes b = root().tag(Kind::List, "l");
    // The named list is level one, so the loop adds depth - 1 more, each the single element of the
    // list around it. A depth of 3 gives "l", a list inside it and an empty Int list inside that.
    // At five bytes a level, 10,000 levels take about 50 KB.
    for (int i = 1; i < depth; ++i) b.u8(static_cast<unsigned>(Kind::List)).i32(1);
    b.u8(static_cast<unsigned>(Kind::Int)).i32(0);
    b.u8(0);
    return b.b;
}

// Each fixture is small and claims far more than it holds; the sanitizer build aborts on an
// allocation it cannot serve, so a check that comes too late fails loudly.
TEST(SchematicConvert, BoundsWhateverAFileClaims) {
    // 64 MiB of empty compounds (one End byte each) in a List, about 64 KiB once gzipped.
    const std::uint32_t compounds = 67'108'864 - 16;
    // The count is 67,108,848, just under the limit on list length, so that check lets it through
    // and the memory limit has to refuse it. At 32 bytes an element the tree would take
    // 2,147,483,136 bytes, barely under that limit, so anything larger per element passes it.
    std::string empties =
        root().tag(Kind::List, "blocks").u8(static_cast<unsigned>(Kind::Compound)).i32(compounds).b;
    empties.append(compounds, '\0');
    // One more End byte, which closes the root and not an element.
    empties.push_back('\0');
    const std::string packed_empties = *nbt::gzip(empties);
    // Swapping with a temporary frees the 64 MiB buffer, whereas clear() may keep the capacity
    // while the cases run.
    std::string().swap(empties);
    EXPECT_LT(packed_empties.size(), 80u << 10);

    struct Case {
        const char* label;
        std::string data;
        std::string from;
        std::string error;  // a part of the text
    };
    // Each number is picked to reach one particular check. 2048 × 1024 × 1024 is exactly 2^31
    // cells. 0x10000000 Longs would need 2^31 bytes. 60,000,000 elements are within the cell
    // limit, so the missing bytes are what counts, while 67,108,865 is one past that limit.
    const std::vector<Case> cases = {
        {"sizes claiming 2^31 cells", *nbt::write_tree("", structure_tree({2048, 1024, 1024})),
         "nbt", "modpack error: schematic is too large to convert safely"},
        {"a ByteArray longer than the bytes",
         root().tag(Kind::ByteArray, "BlockData").i32(0x7FFFFFFF).u8(0).b, "schem",
         "modpack error: invalid .schem schematic: invalid nbt: Byte Array of 2147483647 elements "
         "runs past the end"},
        {"a LongArray longer than the bytes",
         root().tag(Kind::LongArray, "BlockStates").i32(0x10000000).u8(0).b, "litematic",
         "runs past the end"},
        {"a List longer than the bytes",
         root()
             .tag(Kind::List, "blocks")
             .u8(static_cast<unsigned>(Kind::Compound))
             .i32(60'000'000)
             .u8(0)
             .b,
         "nbt",
         "modpack error: invalid .nbt schematic: invalid nbt: list of 60000000 elements runs past "
         "the end"},
        {"a List longer than the cell limit",
         root()
             .tag(Kind::List, "blocks")
             .u8(static_cast<unsigned>(Kind::Compound))
             .i32(67'108'865)
             .u8(0)
             .b,
         "nbt", "is longer than 67108864"},
        {"Lists nested 10,000 deep", nested_lists(10'000), "schem", "nesting deeper than 512"},
        {"64 MiB of empty compounds", packed_empties, "nbt",
         "modpack error: invalid .nbt schematic: invalid nbt: tree passes the memory limit of "
         "2147483648 bytes"},
        {"a stream inflating past 1 GiB", gzipped_zeros((std::size_t{1} << 30) + (1 << 20)),
         "schematic",
         "modpack error: invalid compressed schematic: gzip: output passes the limit of 1073741824 "
         "bytes"},
    };
    for (const auto& c : cases) {
        // The target must differ from the source, because equal names would copy the input without
        // parsing it.
        const Outcome run = convert(c.data, c.from, c.from == "nbt" ? "schem" : "nbt");
        ASSERT_FALSE(run.result) << c.label;
        EXPECT_NE(run.result.error().message().find(c.error), std::string::npos)
            << c.label << ": " << run.result.error().message();
        EXPECT_TRUE(run.result.error().is(CoreError::Kind::Modpack)) << c.label;
    }
}

TEST(SchematicConvert, AListAsLongAsTheCellLimitReads) {
    // The converter reads a List past the default 10,000,000, as a structure file it wrote
    // may hold one element per cell: here 10,000,001 Bytes, unknown to the reader.
    Bytes b = root().tag(Kind::List, "extra").u8(static_cast<unsigned>(Kind::Byte)).i32(10'000'001);
    // One byte for each claimed element, so this list, unlike those above, really holds what its
    // count says.
    b.b.append(10'000'001, '\1');
    // A valid structure follows in the same root, so the conversion can succeed only if the reader
    // gets past the long list to the entries after it.
    Compound tree = structure_tree();
    for (const nbt::Entry& entry : tree.entries) {
        auto one = nbt::write_tree("", Compound{{entry}});
        // Three head bytes and one End byte make the 4 taken off. "DataVersion" alone is written
        // as 22 bytes, of which the 18 from offset 3 are the entry: kind, name length, 11 letters
        // and the Int.
        b.b += one->substr(3, one->size() - 4);  // the entry without the root's head and End
    }
    b.u8(0);
    const Outcome run = convert(b.b, "nbt", "schem");
    EXPECT_TRUE(run.result) << run.result.error().message();
}

}  // namespace
}  // namespace vexora
