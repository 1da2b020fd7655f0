/*
 * Checks the NBT reader, cursor, writer, string coding and gzip functions against bytes assembled
 * by hand, so the expected input does not come from the writer under test. Bytes builds that
 * input; every_kind_fixture and nested use it for two shared samples, one with every kind of tag
 * and one of a chosen depth. Samples go through read_tree and in places back out through
 * write_tree, or are walked with a Cursor: enter_root, then a head, then the value that head
 * announces, until an empty head marks the End. The tests share no mutable state, so they can run
 * in any order.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>

#include "nbt/cursor.hpp"
#include "nbt/gunzip.hpp"
#include "nbt/gzip.hpp"
#include "nbt/mutf8.hpp"
#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"
#include "test_archives/archives.hpp"

namespace {

using nbt::Kind;

// Hand-assembled big-endian NBT.
struct Bytes {
    std::string b;
    // Keeps the low 8 bits only, so be can pass a whole shifted value without masking it first.
    Bytes& u8(unsigned v) {
        b.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    // Writes the low `width` bytes of v, highest first: v = 0x0102 with width 2 shifts by 8 and
    // then 0, giving 01 02. A negative number arrives sign-extended to 64 bits, so i16(-2) gives
    // FF FE.
    Bytes& be(std::uint64_t v, int width) {
        for (int s = (width - 1) * 8; s >= 0; s -= 8) u8(static_cast<unsigned>(v >> s));
        return *this;
    }
    Bytes& i16(std::int64_t v) { return be(static_cast<std::uint64_t>(v), 2); }
    Bytes& i32(std::int64_t v) { return be(static_cast<std::uint64_t>(v), 4); }
    Bytes& i64(std::int64_t v) { return be(static_cast<std::uint64_t>(v), 8); }
    // A 16-bit byte count, then the bytes exactly as given. Nothing is encoded or checked, which
    // lets a test store malformed text; s has to stay within 65,535 bytes or the count no longer
    // matches it.
    Bytes& str(std::string_view s) {
        i16(static_cast<std::int64_t>(s.size()));
        b += s;
        return *this;
    }
    // Writes the head of a named entry: the kind's number as one byte, then the name. The caller
    // must append a value of that kind next. Elements of a List have no head, so they are written
    // without this.
    Bytes& tag(Kind k, std::string_view name) {
        u8(static_cast<unsigned>(k));
        return str(name);
    }
    Bytes& end() { return u8(0); }
    // Appends bytes with no count before them, for array contents, for entries cut from another
    // sample and for strings whose declared length is a lie.
    Bytes& raw(std::string_view s) {
        b += s;
        return *this;
    }
};

// Opens the root compound and leaves it open: the caller adds the entries and the closing end().
// With an empty name the head is 3 bytes, with "top" it is 6, and tests that cut the head off rely
// on these sizes.
Bytes root(std::string_view name = "") { return Bytes{}.tag(Kind::Compound, name); }

// Every tag kind, a duplicate key, NaN with a payload, packed and unpacked lists, empty lists of
// End and of Int, and a nested compound.
std::string every_kind_fixture() {
    // The values are chosen to tell signed from unsigned and one width from another: the byte 0xFE
    // must read as -2, and INT64_MIN needs all eight bytes.
    Bytes b = root("top");
    b.tag(Kind::Byte, "b").u8(0xFE);
    b.tag(Kind::Short, "s").i16(-2);
    b.tag(Kind::Int, "i").i32(-70000);
    b.tag(Kind::Long, "l").i64(INT64_MIN);
    b.tag(Kind::Float, "f").i32(0x7FA00001);  // a signalling NaN with a payload
    b.tag(Kind::Double, "d").i64(0x3FF0000000000000);
    b.tag(Kind::ByteArray, "ba").i32(3).u8(1).u8(0x80).u8(0xFF);
    b.tag(Kind::String, "str").str("h\xC3\xA9\xC0\x80");
    b.tag(Kind::List, "ints").u8(3).i32(2).i32(1).i32(-1);
    b.tag(Kind::List, "none").u8(0).i32(0);
    b.tag(Kind::List, "noints").u8(3).i32(0);
    // Two elements with no heads of their own: the first holds k = "v" and its End, the second is
    // nothing but an End, an empty compound.
    b.tag(Kind::List, "comps").u8(10).i32(2).tag(Kind::String, "k").str("v").end().end();
    // A List inside a List: the outer one declares kind 9 and one element, and that element starts
    // directly with its own kind (8, String) and count.
    b.tag(Kind::List, "lists").u8(9).i32(1).u8(8).i32(1).str("x");
    b.tag(Kind::Compound, "c").tag(Kind::Int, "i").i32(7).end();
    b.tag(Kind::IntArray, "ia").i32(2).i32(1).i32(INT32_MIN);
    b.tag(Kind::LongArray, "la").i32(1).i64(-5);
    b.tag(Kind::Byte, "b").u8(1);  // a repeated key
    b.end();
    return b.b;
}

TEST(NbtTree, EveryKindReadsAndWritesBackByteForByte) {
    const std::string bytes = every_kind_fixture();
    // The reader stops at the root's End, so the text appended here must neither fail the read nor
    // show up in the tree.
    auto tree = nbt::read_tree(bytes + "trailing bytes are not looked at");
    ASSERT_TRUE(tree) << tree.error();
    EXPECT_EQ(tree->name, "top");
    const auto& c = tree->compound;
    EXPECT_EQ(c.count("b"), 2u);
    // With a repeated key, find gives the first entry (0xFE, so -2), while the second stays in its
    // place at the end of entries. Both must be kept for the bytes to come back the same.
    EXPECT_EQ(c.find("b")->integer(), -2);
    EXPECT_EQ(c.entries.back().value.integer(), 1);
    EXPECT_EQ(c.find("s")->integer(), -2);
    EXPECT_EQ(c.find("i")->integer(), -70000);
    EXPECT_EQ(c.find("l")->integer(), INT64_MIN);
    // Compared as bits, since a NaN is unequal to itself and passing it through a float could
    // change its payload.
    EXPECT_EQ(c.find("f")->get<nbt::Float>()->bits, 0x7FA00001u);
    EXPECT_EQ(c.find("d")->get<nbt::Double>()->value(), 1.0);
    EXPECT_EQ(*c.find("ba")->get<nbt::ByteArray>(), (nbt::ByteArray{1, -128, -1}));
    // The stored C0 80 becomes a single NUL, so 5 stored bytes decode to 4. The NUL is appended as
    // a char because a plain literal would end at it.
    EXPECT_EQ(*c.find("str")->string(), std::string("h\xC3\xA9", 3) + '\0');
    const auto* ints = c.find("ints")->list();
    ASSERT_NE(ints->packed<std::int32_t>(), nullptr);
    EXPECT_EQ(*ints->packed<std::int32_t>(), (std::vector<std::int32_t>{1, -1}));
    // An empty List still remembers its declared kind. Without that, "none" and "noints" would be
    // written with the same kind byte and the comparison of bytes below would fail.
    EXPECT_EQ(c.find("none")->list()->element, Kind::End);
    EXPECT_EQ(c.find("noints")->list()->element, Kind::Int);
    const auto* comps = c.find("comps")->list();
    ASSERT_EQ(comps->size(), 2u);
    EXPECT_EQ(*comps->values()->at(0).compound()->find("k")->string(), "v");
    EXPECT_TRUE(comps->values()->at(1).compound()->entries.empty());
    EXPECT_EQ(c.find("c")->compound()->find("i")->integer(), 7);
    EXPECT_EQ(*c.find("ia")->get<nbt::IntArray>(), (nbt::IntArray{1, INT32_MIN}));
    EXPECT_EQ(*c.find("la")->get<nbt::LongArray>(), (nbt::LongArray{-5}));

    auto written = nbt::write_tree(tree->name, tree->compound);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, bytes);
}

TEST(NbtTree, TreeBuiltInCodeWritesAndReadsBack) {
    nbt::Compound server;
    // The explicit length 3 keeps the NUL and the B; built from the bare literal the string would
    // be just "A".
    server.add("name", std::string("A\0B", 3));
    server.add("acceptTextures", std::int8_t{-1});
    nbt::Compound top;
    top.add("servers", nbt::List::of(Kind::Compound, {server}));
    // The NaN makes the whole-tree comparison below a check of equality by bits: compared as
    // floating-point numbers, the two trees would differ.
    top.add("floats", nbt::List::of(Kind::Float, {nbt::Float::of(1.5f), nbt::Float::of(NAN)}));
    top.add("empty", nbt::List::empty_of(Kind::String));
    auto bytes = nbt::write_tree("", top);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_NE(bytes->find("\xC0\x80"), std::string::npos);  // NUL in its canonical form
    auto back = nbt::read_tree(*bytes);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->compound, top);
    EXPECT_EQ(back->compound.find("empty")->list()->element, Kind::String);
}

TEST(NbtCursor, WalksEntriesAndSkipsEveryKind) {
    // `wanted` sits after one entry of every kind, so reaching it proves each was skipped exactly.
    Bytes b = root();
    const std::string fixture = every_kind_fixture();
    // Dropping the first 6 bytes (kind, 2-byte length, "top") leaves the entries and the final
    // End, which here closes "all" in place of the fixture's root.
    b.tag(Kind::Compound, "all").raw(std::string_view(fixture).substr(6));  // the fixture's entries
    b.tag(Kind::ByteArray, "big").i32(1 << 20).raw(std::string(1 << 20, 'x'));
    b.tag(Kind::Compound, "Data")
        .tag(Kind::Short, "n")
        .i16(-3)
        .tag(Kind::String, "s")
        .str("ok")
        .end();
    b.end();
    nbt::Cursor cursor(b.b);
    ASSERT_TRUE(cursor.enter_root());
    std::vector<std::string> seen;
    for (;;) {
        auto head = cursor.next_entry();
        ASSERT_TRUE(head) << head.error();
        // An empty head is the compound's End, not an error; errors were ruled out by the
        // assertion above.
        if (!*head) break;
        seen.push_back((*head)->name);
        if ((*head)->name != "Data") {
            // A head has consumed only the kind and the name. The value must be skipped, read or
            // entered before the next head is asked for, or its bytes would be taken for an entry.
            ASSERT_TRUE(cursor.skip((*head)->kind));
            continue;
        }
        ASSERT_TRUE(cursor.enter_compound());
        auto n = cursor.next_entry();
        ASSERT_TRUE(n && *n);
        EXPECT_EQ(cursor.read_integer((*n)->kind), -3);
        auto s = cursor.next_entry();
        ASSERT_TRUE(s && *s);
        // The refusal must not move the cursor, as the next line reads the same value as a string.
        EXPECT_FALSE(cursor.read_integer((*s)->kind));  // a String is not an integer
        EXPECT_EQ(cursor.read_string(), "ok");
        // Taking the empty head consumes the End of "Data" and returns to the root. Left unread,
        // it would end the outer loop in place of the root's End, and the depth and offset checks
        // below would fail.
        auto done = cursor.next_entry();
        ASSERT_TRUE(done);
        EXPECT_FALSE(*done);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"all", "big", "Data"}));
    EXPECT_EQ(cursor.depth(), 0);
    // Equal to the full size only if each skip and read consumed its value to the byte.
    EXPECT_EQ(cursor.offset(), b.b.size());
}

struct Mutf8Case {
    const char* label;
    std::string bytes;
    std::string text;  // empty with ok false: refused
    bool ok;
};

TEST(NbtMutf8, DecodeTable) {
    // In the surrogate row, ED A0 BD is D83D and ED B8 80 is DE00: 0x10000 + (0x3D << 10) + 0x200
    // = 0x1F600. Rows with a NUL in raw bytes or text build the string with an explicit length.
    const std::vector<Mutf8Case> cases = {
        {"ascii", "abc", "abc", true},
        {"NUL as C0 80", "a\xC0\x80z", std::string("a\0z", 3), true},
        {"plain 00", std::string("a\0z", 3), std::string("a\0z", 3), true},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC", true},
        {"U+1F600 as a surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80", true},
        {"U+1F600 as 4 bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},
        {"lone high surrogate", "\xED\xA0\xBDz", "", false},
        {"high surrogate at the end", "\xED\xA0\xBD", "", false},
        {"lone low surrogate", "\xED\xB8\x80", "", false},
        {"cut 3-byte sequence", "a\xE2\x82", "", false},
        {"cut by an ASCII byte", "\xC3z", "", false},
        {"stray continuation", "\x80", "", false},
        {"overlong slash", "\xC0\xAF", "", false},
        {"overlong 3-byte", "\xE0\x80\xAF", "", false},
        {"overlong 4-byte", "\xF0\x80\x80\xAF", "", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "", false},
        {"byte F5", "\xF5\x80\x80\x80", "", false},
        {"byte FF", "\xFF", "", false},
    };
    for (const auto& c : cases) {
        auto decoded = nbt::decode_mutf8(c.bytes);
        EXPECT_EQ(decoded.has_value(), c.ok) << c.label;
        // A wrong outcome was already reported above; the check on decoded keeps the next line
        // from reading the value of a failed result.
        if (c.ok && decoded) {
            EXPECT_EQ(*decoded, c.text) << c.label;
        }
    }
}

TEST(NbtMutf8, EncodesTheCanonicalFormAndRefusesTooLongText) {
    EXPECT_EQ(nbt::encode_mutf8(std::string("a\0", 2)), "a\xC0\x80");
    EXPECT_EQ(nbt::encode_mutf8("\xF0\x9F\x98\x80"), "\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(nbt::encode_mutf8("\xE2\x82\xAC"), "\xE2\x82\xAC");
    EXPECT_FALSE(nbt::encode_mutf8("\xC3"));  // not UTF-8
    // Exactly at the limit: ASCII letters take one byte each, so 65,535 fit and 65,536 do not.
    EXPECT_TRUE(nbt::encode_mutf8(std::string(65535, 'a')));
    EXPECT_FALSE(nbt::encode_mutf8(std::string(65536, 'a')));
    // 21,845 NULs take 65,535 bytes; one more passes the limit.
    EXPECT_TRUE(nbt::encode_mutf8(std::string(21845, '\0')));
    // The limit applies to the encoded size, not the text's: 32,768 NULs at two bytes each come to
    // 65,536 bytes, one too many.
    EXPECT_FALSE(nbt::encode_mutf8(std::string(32768, '\0')));

    nbt::Compound c;
    c.add("s", std::string(65536, 'a'));
    // The writer has to pass the encoder's failure on as its own error instead of storing a count
    // that was cut to 16 bits.
    auto written = nbt::write_tree("", c);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().rfind("invalid nbt: ", 0), 0u) << written.error();
}

// `depth` levels of Compound and List, the root being level 1: even levels are Lists of one
// Compound, odd levels those Compounds, so both kinds count.
std::string nested(int depth) {
    Bytes b = root();
    int compounds = 1;
    for (int level = 2; level <= depth; ++level) {
        if (level % 2 == 0) {
            // When the List is the deepest level it must declare no elements, since no Compound
            // follows it.
            b.tag(Kind::List, "l").u8(10).i32(level == depth ? 0 : 1);
        } else {
            ++compounds;  // the List's element: no tag, no name
        }
    }
    // Only compounds are closed by an End; a List is over when its count is used up. So there is
    // one End per compound, innermost first.
    for (int i = 0; i < compounds; ++i) b.end();
    return b.b;
}

TEST(NbtLimits, RefusedInputTable) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string error;  // exact text, or a part of it
        bool exact = false;
    };
    // Some rows fix which check comes first: the count of 10,000,001 must be refused for its
    // length although the input is also too short. The Int array claims 0x40000000 elements of 4
    // bytes, 2^32 bytes in all, a product that would wrap to 0 in 32 bits.
    const std::vector<Case> cases = {
        {"gzip magic", "\x1F\x8B\x08\x00",
         "from_bytes expects raw NBT, but input appears to be gzipped", true},
        {"empty input", "", "invalid nbt: no root compound", true},
        {"root is an Int", Bytes{}.tag(Kind::Int, "").i32(1).b, "invalid nbt: no root compound",
         true},
        {"root is a List", Bytes{}.tag(Kind::List, "").u8(0).i32(0).b,
         "invalid nbt: no root compound", true},
        {"list longer than 10,000,000 in 20 bytes",
         root().tag(Kind::List, "l").u8(1).i32(10'000'001).u8(0).u8(0).u8(0).b,
         "longer than 10000000"},
        {"list of compounds past the end",
         root().tag(Kind::List, "l").u8(10).i32(9'999'999).end().b, "runs past the end"},
        {"list of Long past the end", root().tag(Kind::List, "l").u8(4).i32(2).i64(1).end().b,
         "runs past the end"},
        {"negative list count", root().tag(Kind::List, "l").u8(3).i32(-1).end().b,
         "negative count"},
        {"negative byte array count", root().tag(Kind::ByteArray, "a").i32(-5).end().b,
         "negative count"},
        {"negative long array count", root().tag(Kind::LongArray, "a").i32(INT32_MIN).end().b,
         "negative count"},
        {"list of End with elements", root().tag(Kind::List, "l").u8(0).i32(1).end().b,
         "list of End"},
        {"byte array past the end", root().tag(Kind::ByteArray, "a").i32(100).u8(1).end().b,
         "runs past the end"},
        {"int array past the end", root().tag(Kind::IntArray, "a").i32(0x40000000).end().b,
         "runs past the end"},
        {"string past the end", root().tag(Kind::String, "s").i16(0xFFFF).raw("abc").b,
         "runs past the end"},
        {"name past the end", root().u8(1).i16(9).raw("ab").b, "runs past the end"},
        {"unknown tag kind", root().u8(13).str("x").end().b, "unknown tag kind 13"},
        {"list of unknown kind", root().tag(Kind::List, "l").u8(99).i32(0).end().b,
         "unknown tag kind 99"},
        {"undecodable string", root().tag(Kind::String, "s").str("\xED\xA0\xBD").end().b,
         "lone surrogate"},
        {"missing End", root().tag(Kind::Int, "i").i32(1).b, "input ends"},
        {"513 levels", nested(513), "nesting deeper than 512"},
    };
    for (const auto& c : cases) {
        auto tree = nbt::read_tree(c.bytes);
        ASSERT_FALSE(tree) << c.label;
        if (c.exact)
            EXPECT_EQ(tree.error(), c.error) << c.label;
        else
            EXPECT_NE(tree.error().find(c.error), std::string::npos)
                << c.label << ": " << tree.error();
        // The exact rows fail before any entry is read, and their messages name no position. The
        // others must carry the common prefix and the byte where reading stopped.
        if (!c.exact) {
            EXPECT_EQ(tree.error().rfind("invalid nbt: ", 0), 0u) << c.label;
            EXPECT_NE(tree.error().find("at byte"), std::string::npos) << c.label;
        }

        // The cursor that skips refuses the same input.
        nbt::Cursor cursor(c.bytes);
        auto name = cursor.enter_root();
        bool failed = !name;
        while (!failed) {
            auto head = cursor.next_entry();
            if (!head) {
                failed = true;
                break;
            }
            // Reaching the root's End without an error leaves failed false, which the check after
            // the loop allows for one row only.
            if (!*head) break;
            failed = !cursor.skip((*head)->kind);
        }
        EXPECT_TRUE(failed || std::string(c.label) == "undecodable string")
            << c.label;  // skipping does not decode
    }
}

TEST(NbtLimits, DepthOf512IsReadSkippedAndWritten) {
    const std::string bytes = nested(512);
    auto tree = nbt::read_tree(bytes);
    ASSERT_TRUE(tree) << tree.error();
    auto written = nbt::write_tree("", tree->compound);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, bytes);

    nbt::Cursor cursor(bytes);
    ASSERT_TRUE(cursor.enter_root());
    auto head = cursor.next_entry();
    ASSERT_TRUE(head && *head);
    // The root has a single entry, so this one skip goes through the other 511 levels.
    ASSERT_TRUE(cursor.skip((*head)->kind));

    // One level more inside the tree fails the writer.
    nbt::Compound deeper;
    // The old root becomes level 2 here, so its deepest List moves from level 512 to 513.
    deeper.add("l", tree->compound);
    EXPECT_FALSE(nbt::write_tree("", deeper));
}

TEST(NbtWriter, RefusesListsWhoseValuesAreNotOfTheirKind) {
    struct Case {
        const char* label;
        nbt::List list;
    };
    // The writer must compare each value with the declared kind and convert nothing: even a Short
    // in a List of Int is refused. The third row bypasses List::of to pair packed bytes with a
    // kind of another width.
    const std::vector<Case> cases = {
        {"an Int among Strings", nbt::List::of(Kind::String, {std::string("a"), std::int32_t{1}})},
        {"a Short in a List of Int", nbt::List::of(Kind::Int, {std::int16_t{1}})},
        {"packed bytes declared as Long", nbt::List{Kind::Long, std::vector<std::int8_t>{1}}},
        {"a List of End with a value",
         nbt::List{Kind::End, std::vector<nbt::Value>{std::int8_t{1}}}},
    };
    for (const auto& c : cases) {
        nbt::Compound top;
        top.add("l", c.list);
        auto written = nbt::write_tree("", top);
        ASSERT_FALSE(written) << c.label;
        EXPECT_EQ(written.error().rfind("invalid nbt: ", 0), 0u) << c.label;
    }
}

TEST(NbtGunzip, InflatesAndRefusesCutStreamsAndOutputPastTheLimit) {
    std::string data;
    // The largest product, 99,999 * 7,919 = 791,892,081, still fits in an int.
    for (int i = 0; i < 100000; ++i) data += std::to_string(i * 7919);
    const std::string packed = test_kit::gzip(data);
    EXPECT_TRUE(nbt::looks_gzipped(packed));
    EXPECT_EQ(nbt::gunzip(packed, data.size()), data);  // exactly at the limit
    EXPECT_EQ(nbt::gunzip(packed + "trailing", data.size()), data);

    auto over = nbt::gunzip(packed, data.size() - 1);
    ASSERT_FALSE(over);
    EXPECT_NE(over.error().find("limit"), std::string::npos) << over.error();
    // The cuts leave the two magic bytes, the length of a plain gzip header, half the stream, and
    // all but the last byte of the trailer. The generous limit ensures that it is the cut that is
    // refused, not the size.
    for (const std::size_t keep :
         {std::size_t{2}, std::size_t{10}, packed.size() / 2, packed.size() - 1}) {
        EXPECT_FALSE(nbt::gunzip(packed.substr(0, keep), 1 << 30)) << "cut at " << keep;
    }
    std::string damaged = packed;
    // The last 8 bytes are the CRC and then the length, 4 each, so the sixth byte from the end
    // lies in the CRC. XOR with a nonzero value is certain to change it.
    damaged[damaged.size() - 6] ^= 0x55;  // the CRC no longer matches
    EXPECT_FALSE(nbt::gunzip(damaged, 1 << 30));
    EXPECT_FALSE(nbt::gunzip(every_kind_fixture(), 1 << 30));  // not gzip at all
    // A limit of 0 still admits an empty output, as the output does not pass it.
    EXPECT_EQ(nbt::gunzip(test_kit::gzip(""), 0), "");
}

TEST(NbtGzip, FixedHeaderLevelSixBodyAndTrailer) {
    std::string text;
    // The 64-bit counter matters: 49,999 * 104,729 is about 5.2 billion, beyond a 32-bit int.
    for (std::int64_t i = 0; i < 50000; ++i) text += std::to_string(i * 104729 % 7919) + ",";
    for (const std::string& data : {std::string{}, std::string("x"), text}) {
        auto packed = nbt::gzip(data);
        ASSERT_TRUE(packed) << packed.error();
        // 10 bytes of header and 8 of trailer. Asserted, because the subtraction of 18 below would
        // wrap on anything shorter.
        ASSERT_GE(packed->size(), 18u);
        // The length is given since the header contains NULs. Its time field is zero, so the same
        // data packs to the same header whenever it is written.
        EXPECT_EQ(packed->substr(0, 10),
                  std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10));
        EXPECT_EQ(nbt::gunzip(*packed, data.size()), data);

        // The deflate body is zlib's at level 6: the same as inside a zlib stream made by
        // compress2 at that level, between its 2-byte header and its 4-byte checksum.
        uLongf zsize = compressBound(static_cast<uLong>(data.size()));
        std::string zlib(zsize, '\0');
        ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zlib.data()), &zsize,
                            reinterpret_cast<const Bytef*>(data.data()),
                            static_cast<uLong>(data.size()), 6),
                  Z_OK);
        // compress2 took zsize as the room available and set it to the bytes written; the unused
        // rest must go before the checksum is cut off the end.
        zlib.resize(zsize);
        EXPECT_EQ(packed->substr(10, packed->size() - 18), zlib.substr(2, zlib.size() - 6));

        const auto crc =
            crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        // Both words are little-endian, unlike NBT's own numbers: for "x" the length is stored as
        // 01 00 00 00.
        std::string trailer;
        for (const std::uint32_t word :
             {static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(data.size())})
            for (int shift = 0; shift < 32; shift += 8)
                trailer.push_back(static_cast<char>((word >> shift) & 0xFF));
        EXPECT_EQ(packed->substr(packed->size() - 8), trailer);
    }
}

TEST(NbtLimits, ListLengthIsAnArgumentWithTheDefaultKept) {
    // Builds a List of `count` Bytes with every element present, so the length limit is the only
    // reason left to refuse it.
    const auto list_of = [](std::int64_t count) {
        return root()
            .tag(Kind::List, "l")
            .u8(1)
            .i32(count)
            .raw(std::string(static_cast<std::size_t>(count), '\1'))
            .end()
            .b;
    };
    const std::string over_default = list_of(10'000'001);
    EXPECT_FALSE(nbt::read_tree(over_default));
    // Raises the list length to 2^26 and keeps the default memory limit, which the ten million
    // bytes have to fit in as well.
    const nbt::ReadLimits cells{67'108'864, nbt::kMaxTreeBytes};
    auto read = nbt::read_tree(over_default, cells);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->compound.find("l")->list()->size(), 10'000'001u);

    // The length is refused before the bytes are looked at.
    auto longer = nbt::read_tree(root().tag(Kind::List, "l").u8(1).i32(67'108'865).end().b, cells);
    ASSERT_FALSE(longer);
    EXPECT_NE(longer.error().find("is longer than 67108864"), std::string::npos) << longer.error();
}

TEST(NbtLimits, TreeMemoryIsCountedAsItIsBuilt) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The input is small but its tree is not: each empty compound costs one byte here, its End,
    // yet takes a whole value in the List's memory.
    Bytes compounds = root().tag(Kind::List, "l").u8(10).i32(1000);
    for (int i = 0; i < 1000; ++i) compounds.end();
    Bytes entries = root();
    // Four bytes per entry, all under the same empty name. Repeated keys are kept, so each one
    // counts toward the memory.
    for (int i = 0; i < 1000; ++i) entries.tag(Kind::Compound, "").end();
    Bytes strings = root();
    for (int i = 0; i < 10; ++i) strings.tag(Kind::String, "").str(std::string(1000, 'a'));
    Bytes arrays = root();
    // 125 Longs of 8 bytes are the 1,000 bytes appended, so ten arrays hold 10,000 bytes, above
    // the tight limit of 8,192.
    for (int i = 0; i < 10; ++i)
        arrays.tag(Kind::LongArray, "").i32(125).raw(std::string(1000, '\0'));
    const std::vector<Case> cases = {
        {"a list of empty compounds", compounds.end().b},
        {"many entries", entries.end().b},
        {"strings", strings.end().b},
        {"arrays", arrays.end().b},
    };
    for (const auto& c : cases) {
        // Each fixture takes more than 8 KiB of tree and fits in 1 MiB.
        auto roomy = nbt::read_tree(c.bytes, {nbt::kMaxListLength, 1 << 20});
        EXPECT_TRUE(roomy) << c.label << ": " << roomy.error();
        auto tight = nbt::read_tree(c.bytes, {nbt::kMaxListLength, 8 << 10});
        // The same bytes were accepted with the larger limit, so only the memory count can be the
        // cause here.
        ASSERT_FALSE(tight) << c.label;
        EXPECT_NE(tight.error().find("tree passes the memory limit of 8192 bytes"),
                  std::string::npos)
            << c.label << ": " << tight.error();
    }
}

// read_tree's walk with check_value in place of read_value.
std::expected<void, nbt::Error> check_tree(std::string_view bytes, const nbt::ReadLimits& limits) {
    nbt::Cursor cursor(bytes, limits);
    if (auto name = cursor.enter_root(); !name) return std::unexpected(name.error());
    for (;;) {
        // The raw head gives the name as stored along with its decoded size, so the walk can count
        // a name without building it.
        auto head = cursor.next_raw_entry();
        if (!head) return std::unexpected(head.error());
        if (!*head) return {};
        // Charged before the value is checked and by the decoded name size. In another order or
        // amount, a tight limit would be hit at a different byte than in read_tree and the errors
        // would differ.
        if (auto charged = cursor.charge(sizeof(nbt::Entry) + (*head)->name_size); !charged)
            return charged;
        if (auto checked = cursor.check_value((*head)->kind); !checked) return checked;
    }
}

TEST(NbtCursor, CheckingFailsWhereAndAsReadingFails) {
    // Every kind, names and strings that decode shorter than they are stored, and a bad name.
    std::string fixture = every_kind_fixture();
    // Removes the root's End so that more entries can follow; the last end() of the final addition
    // closes the root again.
    fixture.pop_back();
    // The substr drops the 3-byte root head that was needed only to start the chain, leaving a
    // bare String entry.
    fixture += root().tag(Kind::String, "\xC3\xA9\xC0\x80").str("\xC3\xA9").b.substr(3);
    fixture += Bytes{}.tag(Kind::Compound, "c").tag(Kind::Int, "\xED\xA0").i32(1).end().end().b;
    const std::size_t bad_name = fixture.find("\xED\xA0");
    // The assertion returns from this lambda alone, so the loops below go on to the next cut or
    // limit after a mismatch.
    const auto compare = [](std::string_view bytes, const nbt::ReadLimits& limits,
                            const std::string& label) {
        auto tree = nbt::read_tree(bytes, limits);
        auto checked = check_tree(bytes, limits);
        ASSERT_EQ(checked.has_value(), tree.has_value()) << label;
        if (!tree) {
            EXPECT_EQ(checked.error(), tree.error()) << label;
        }
    };
    // No length reads successfully: the shorter ones are cut and the full one has the bad name.
    // Every round therefore compares two error texts, positions included.
    for (std::size_t cut = 0; cut <= fixture.size(); ++cut)
        compare(std::string_view(fixture).substr(0, cut), {}, "cut at " + std::to_string(cut));
    std::string good = fixture;
    // Two bytes replace two, so the name's stored length stays right and the sample becomes
    // readable.
    good[bad_name] = 'x';
    good[bad_name + 1] = 'y';
    // Counts up to the smallest memory limit under which the sample reads. The loop after it then
    // tries each limit that fails, and last the one that succeeds.
    std::uint64_t needed = 0;
    while (!nbt::read_tree(good, {nbt::kMaxListLength, needed})) ++needed;
    for (std::uint64_t limit = 0; limit <= needed; ++limit)
        compare(good, {nbt::kMaxListLength, limit}, "limit " + std::to_string(limit));
    compare(nested(512), {}, "512 levels");
    compare(nested(513), {}, "513 levels");

    // The raw head views the stored name and counts its decoded length.
    nbt::Cursor cursor(good);
    ASSERT_TRUE(cursor.enter_root());
    std::vector<std::pair<std::string, std::size_t>> names;
    for (;;) {
        auto head = cursor.next_raw_entry();
        ASSERT_TRUE(head) << head.error();
        if (!*head) break;
        names.emplace_back(std::string((*head)->name), (*head)->name_size);
        ASSERT_TRUE(cursor.skip((*head)->kind));
    }
    // Without two names the index below would wrap around.
    ASSERT_GE(names.size(), 2u);
    // Four bytes are stored, but C0 80 decodes to one NUL, so the size is 3. The name itself stays
    // in its stored form.
    EXPECT_EQ(names[names.size() - 2],
              (std::pair<std::string, std::size_t>{"\xC3\xA9\xC0\x80", 3}));
    EXPECT_EQ(names.back(), (std::pair<std::string, std::size_t>{"c", 1}));
}

}  // namespace
