// The server list on servers.dat files written in the test: which entries read, the featured
// merge on the built-in featured pack's instance, the stars, and saving (golden bytes, the
// game's own tags and hidden entries kept in place, an unreadable file kept aside, a link kept
// a link).
#include "vexora-core/server_list/server_list.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "json/date_time.hpp"
#include "nbt/tree.hpp"
#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/featured/featured_packs.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/server_list/server_file.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using nbt::Compound;
using nbt::Value;

// Holds just the two tags an entry cannot do without: an entry lacking `ip` makes the whole file
// unreadable (case "ip missing" below). Other tags are put on with `with`.
Compound server(const std::string& name, const std::string& ip) {
    Compound c;
    c.add("name", name);
    c.add("ip", ip);
    return c;
}

// Takes the compound by value, so a fixture passed in stays as it was and calls can be nested. The
// C++ type of `value` picks the tag type: std::int8_t{1} gives a Byte, std::int32_t{1} an Int. The
// "ip twice" and "icon twice" cases need `add` to append a second tag of the same key, where `set`
// would replace the first.
template <class T>
Compound with(Compound c, const std::string& key, T value) {
    c.add(key, Value(std::move(value)));
    return c;
}

// Wraps the entries as a game file does: a root compound with an empty name and one List of
// Compound called `servers`. A failed write is reported here and gives an empty string, so the
// calling test goes on without reading a missing value.
std::string file_of(std::vector<Value> servers) {
    Compound root;
    root.add("servers", nbt::List::of(nbt::Kind::Compound, std::move(servers)));
    auto bytes = nbt::write_tree("", root);
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? *bytes : std::string();
}

// "name ip" of each row, with flags.
std::vector<std::string> shown(const std::vector<ServerEntry>& rows) {
    // Icons and accept_textures are not part of this text, so a test that cares about them checks
    // the row's fields as well.
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.name + " " + r.ip + (r.featured ? " featured" : "") +
                      (r.starred ? " starred" : ""));
    return out;
}

// Each test works in its own temporary data folder, on the instance "box" unless it passes another
// id. Nothing exists there at first; a test writes the servers.dat, settings.json or stars.json it
// needs before it loads.
class ServerList : public ::testing::Test {
protected:
    fs::path data() const { return temp_.path(); }
    fs::path dat(const std::string& id = "box") const {
        return data() / "instances" / id / "minecraft" / "servers.dat";
    }
    void write_dat(std::string_view bytes, const std::string& id = "box") {
        test_kit::write_file(dat(id), bytes);
    }

    // The instance of the built-in featured pack that has a server, as set-up seeds it.
    std::string seed_featured() {
        // Takes the first built-in pack that names a server and keeps that server in `featured_`,
        // so the tests compare with whatever the pack says instead of a fixed name. The pack's id
        // is returned because it is also the instance id that `dat` and `load_server_list` need.
        // With no such pack the result is empty, which the caller must check before going on.
        for (const FeaturedPack& pack : builtin_featured_packs()) {
            if (!pack.server) continue;
            featured_ = *pack.server;
            auto made = create_instance(data(), featured_instance(pack, json::utc_now()));
            EXPECT_TRUE(made) << made.error().message();
            return pack.id;
        }
        ADD_FAILURE() << "no built-in featured pack names a server";
        return "";
    }

    test_kit::TempDir temp_{"vexora-servers"};
    // Empty until `seed_featured` has run.
    FeaturedServer featured_;
};

TEST_F(ServerList, NormalizesAddresses) {
    // The pairs also fix the order of the steps: in the first one the tab has to go before
    // ":25565" is at the end and can be removed. Only one port suffix goes, so "a:25565:25565"
    // becomes "a:25565", and another port such as 25566 is part of the address.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" Play.Example.org:25565\t", "play.example.org"},
        {"play.example.org:25566", "play.example.org:25566"},
        {":25565", ""},
        {"a:25565:25565", "a:25565"},
        {"\u00A0\u00C9X.org", "\u00C9x.org"},  // Unicode space trimmed, only ASCII lowered
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normalize_server_address(in), out) << in;
    EXPECT_TRUE(same_server_address(" Play.Example.org:25565", "play.example.org"));
    EXPECT_FALSE(same_server_address("play.example.org:25566", "play.example.org"));
}

TEST_F(ServerList, ReadsEntriesButNotHiddenOnes) {
    // `hidden` counts by value and not by tag type: 0 leaves "Zero" listed, while 1, -1 and the
    // Int 5 each hide their entry. "Full" carries a tag the list does not know, which must not
    // make the file unreadable.
    write_dat(file_of({
        with(server("Zero", "a"), "hidden", std::int8_t{0}),
        with(server("One", "b"), "hidden", std::int8_t{1}),
        with(server("Minus", "c"), "hidden", std::int8_t{-1}),
        with(server("Five", "d"), "hidden", std::int32_t{5}),
        with(with(with(server("Full", "e"), "icon", std::string("aWNvbg==")), "acceptTextures",
                  std::int16_t{-1}),
             "unknown", Compound{}),
        with(server("Plain", "f"), "acceptTextures", std::int8_t{1}),
    }));
    auto rows = load_server_list(data(), "box");
    // An ASSERT, since the checks below index up to rows[2] and would read past the end of a
    // shorter list.
    ASSERT_EQ(shown(rows), (std::vector<std::string>{"Zero a", "Full e", "Plain f"}));
    // The icon is named, not carried.
    EXPECT_EQ(rows[1].icon, std::nullopt);
    EXPECT_TRUE(rows[1].has_icon);
    EXPECT_FALSE(rows[2].has_icon);
    // Stored as a Short here and as a Byte in "Plain"; both read, because the value fits in
    // -128..127.
    EXPECT_EQ(rows[1].accept_textures, std::int8_t{-1});
    EXPECT_EQ(rows[0].accept_textures, std::nullopt);
    EXPECT_EQ(rows[2].accept_textures, std::int8_t{1});
}

// The icon of one listed server, by its name and address exactly as listed.
TEST_F(ServerList, IconOfAListedServer) {
    // Three entries share one name and address and differ in their icon text, so the text that
    // comes back tells which entry was chosen.
    write_dat(file_of({
        with(with(server("Same", "s.org"), "icon", std::string("aGlkZGVu")), "hidden",
             std::int8_t{1}),
        with(server("Same", "s.org"), "icon", std::string("Zmlyc3Q=")),
        with(server("Same", "s.org"), "icon", std::string("c2Vjb25k")),
        server("Bare", "b.org"),
        with(server("Caf\u00e9 \u2615", "c.org"), "icon",
             std::string("data:image/png;base64,AA==")),
    }));
    // Folds the three outcomes into one string: the icon text, "(none)" for a listed server
    // without an icon, and "error: " with the message for a failed call.
    const auto icon = [&](std::string_view name, std::string_view ip) {
        auto got = load_server_icon(data(), "box", name, ip);
        return got ? got->value_or("(none)") : "error: " + got.error().message();
    };
    // The first entry that is listed, not the hidden one before it.
    EXPECT_EQ(icon("Same", "s.org"), "Zmlyc3Q=");
    EXPECT_EQ(icon("Bare", "b.org"), "(none)");
    EXPECT_EQ(icon("Caf\u00e9 \u2615", "c.org"), "data:image/png;base64,AA==");
    // Each pair misses a listed entry by one detail: the case of a letter, a default port that
    // `normalize_server_address` would have removed, an empty address, or a name nobody has. The
    // lookup compares bytes, so none of them may match.
    const std::vector<std::pair<std::string, std::string>> unknown = {
        {"same", "s.org"}, {"Same", "s.org:25565"}, {"Bare", ""}, {"Nobody", "n.org"}};
    for (const auto& [name, ip] : unknown)
        EXPECT_EQ(icon(name, ip), "error: server '" + name + "' at '" + ip +
                                      "' is not in the server list of instance 'box'");
    // A bad instance id has its own message, so a caller can tell it from a server that is not
    // listed.
    auto refused = load_server_icon(data(), "../box", "Same", "s.org");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "instance '../box' was not found");
    // A file that does not read lists nobody.
    write_dat(
        test_kit::gzip(file_of({with(server("Same", "s.org"), "icon", std::string("aQ=="))})));
    // The instance is a valid one here, so the failure must be the one about the server and not
    // the one about the instance.
    EXPECT_TRUE(icon("Same", "s.org").starts_with("error: server 'Same'"));
}

TEST_F(ServerList, FilesThatDoNotReadGiveNoRows) {
    const std::string good = file_of({server("A", "a")});
    Compound empty_root;
    empty_root.add("other", std::int32_t{1});
    // Each case spoils one thing, and a single bad entry costs the whole file: in "ip missing" the
    // sound entry A is not listed either. In "cut" the four lost bytes are the two end tags, the
    // one letter of the ip and the low byte of its length. `hidden` as an Int is fine in itself,
    // as the value 5 shows in the test above, but 128 is one past the largest signed byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"gzip of a good file", test_kit::gzip(good)},
        {"cut", good.substr(0, good.size() - 4)},
        {"not nbt", "hello"},
        {"ip missing", file_of({server("A", "a"), with(Compound{}, "name", std::string("B"))})},
        {"name an Int",
         file_of({with(with(Compound{}, "name", std::int32_t{1}), "ip", std::string("x"))})},
        {"hidden out of range", file_of({with(server("A", "a"), "hidden", std::int32_t{128})})},
        {"hidden a Float", file_of({with(server("A", "a"), "hidden", nbt::Float::of(1))})},
        {"ip twice", file_of({with(server("A", "a"), "ip", std::string("b"))})},
        {"icon twice", file_of({with(with(server("A", "a"), "icon", std::string("aQ==")), "icon",
                                     std::string("aQ=="))})},
        {"icon an Int", file_of({with(server("A", "a"), "icon", std::int32_t{1})})},
        {"a list of Ints",
         [] {
             // Built by hand, because `file_of` labels its list as Compound.
             Compound root;
             root.add("servers", nbt::List::of(nbt::Kind::Int, {Value(std::int32_t{1})}));
             return *nbt::write_tree("", root);
         }()},
        {"servers twice",
         [] {
             Compound root;
             root.add("servers", nbt::List::of(nbt::Kind::Compound, {server("A", "a")}));
             root.add("servers", nbt::List::of(nbt::Kind::Compound, {server("B", "b")}));
             return *nbt::write_tree("", root);
         }()},
    };
    for (const auto& [what, bytes] : cases) {
        write_dat(bytes);
        EXPECT_TRUE(load_server_list(data(), "box").empty()) << what;
        // The list and the save read a file alike: neither takes what the other refuses.
        EXPECT_FALSE(read_server_file(bytes).has_value()) << what;
    }
    // No `servers`, and an empty List of End, are empty lists that read.
    auto root_only = nbt::write_tree("", empty_root);
    ASSERT_TRUE(root_only);
    EXPECT_TRUE(read_server_file(*root_only).has_value());
    EXPECT_TRUE(read_server_file(*write_server_file({})).has_value());
    // Loading has no error to return, so an unknown instance and an id that would climb out of the
    // instances folder both come back as an empty list.
    EXPECT_TRUE(load_server_list(data(), "missing").empty());
    EXPECT_TRUE(load_server_list(data(), "../box").empty());
}

TEST_F(ServerList, FeaturedServerFirstReplacingItsAddress) {
    const std::string id = seed_featured();
    ASSERT_FALSE(id.empty());
    // No file: the featured row alone, featured and starred.
    EXPECT_EQ(
        shown(load_server_list(data(), id)),
        (std::vector<std::string>{featured_.name + " " + featured_.ip + " featured starred"}));

    std::string upper = featured_.ip;
    // std::toupper is undefined for negative values, which a plain char may hold, hence the cast
    // to unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "Mine" (capitals and outer spaces) and "Again" (default port) both normalize to the featured
    // address, so the featured row stands in for them. "Port" differs by its port number and
    // stays.
    write_dat(file_of({server("Mine", " " + upper + " "), server("Other", "other.org"),
                       server("Again", featured_.ip + ":25565"),
                       server("Port", featured_.ip + ":25566")}),
              id);
    EXPECT_EQ(shown(load_server_list(data(), id)),
              (std::vector<std::string>{featured_.name + " " + featured_.ip + " featured starred",
                                        "Other other.org", "Port " + featured_.ip + ":25566"}));

    // Off in the settings: the file's rows only, none featured.
    test_kit::write_file(data() / "settings.json", R"({"show_featured": false})");
    // All four entries of the file are back, including the two that the featured row had replaced.
    EXPECT_EQ(load_server_list(data(), id).size(), 4u);
    test_kit::write_file(data() / "settings.json", "{broken");
    // The featured row, "Other" and "Port" again.
    EXPECT_EQ(load_server_list(data(), id).size(), 3u);  // a failed load counts as on
}

TEST_F(ServerList, StarsMatchTheKeyExactly) {
    write_dat(
        file_of({server("Alpha", "a.org"), server("Beta", "b.org"), server("Gamma", "c.org")}));
    // The doubled backslash leaves the escape for the JSON reader to turn into U+0001. Only the
    // first key equals name, U+0001, ip byte for byte: the second differs in the case of one
    // letter, the third in a default port, which is not normalized away for stars.
    test_kit::write_file(data() / "instances" / "box" / "stars.json",
                         "{\"servers\": [\"Alpha\\u0001a.org\", \"beta\\u0001b.org\", "
                         "\"Gamma\\u0001c.org:25565\"]}");
    EXPECT_EQ(shown(load_server_list(data(), "box")),
              (std::vector<std::string>{"Alpha a.org starred", "Beta b.org", "Gamma c.org"}));
    // The literal is split because a hex escape takes every hex digit that follows, and the "a" of
    // "a.org" is one.
    EXPECT_EQ(server_star_key("Alpha", "a.org"), std::string("Alpha\x01"
                                                             "a.org"));
}

TEST_F(ServerList, SavesTheGoldenLayout) {
    // Builds one String tag: type 8, the key length in two bytes with the high one first, the key,
    // then the value's length and bytes in the same way. For example "ip" with "a.org" becomes 08
    // 00 02, "ip", 00 05, "a.org".
    auto str = [](std::string_view key, std::string_view value) {
        std::string out = "\x08";
        out += static_cast<char>(key.size() >> 8);
        out += static_cast<char>(key.size() & 0xff);
        out += key;
        out += static_cast<char>(value.size() >> 8);
        out += static_cast<char>(value.size() & 0xff);
        out += value;
        return out;
    };
    // The root compound (0a) with a name of length 0, then a List tag (09) with the 7-letter name
    // `servers`: 1 + 2 + 1 + 2 + 7 = 13 bytes. The length is given because the zero bytes inside
    // would otherwise end the string early.
    const std::string head = std::string("\x0a\x00\x00\x09\x00\x07servers", 13);
    // No file exists yet, so this save has to create it. The featured row must not reach the file,
    // and the star on A leaves no trace in its bytes.
    ASSERT_TRUE(save_servers(data(), "box",
                             {{"Feat", "f.org", std::nullopt, std::nullopt, true, true},
                              {"A", "a.org", std::nullopt, std::nullopt, false, true},
                              {"B", "b.org", std::string("ic"), std::int8_t{-1}, false, false}}));
    // The element type Compound (0a) and the count in four bytes: 2, since the featured row is not
    // counted.
    std::string expected = head + std::string("\x0a\x00\x00\x00\x02", 5);
    expected += str("name", "A") + str("ip", "a.org") + std::string(1, '\0');
    expected += str("name", "B") + str("ip", "b.org") + str("icon", "ic");
    // A Byte tag (01), the name length 14 (0e), the 14 letters and the value ff, which is -1: 1 +
    // 2 + 14 + 1 = 18 bytes. The zero after it closes entry B, and the one added next closes the
    // root.
    expected += std::string(
                    "\x01\x00\x0e"
                    "acceptTextures\xff",
                    18) +
                std::string(1, '\0');
    expected += std::string(1, '\0');
    EXPECT_EQ(test_kit::contents(dat()), expected);

    ASSERT_TRUE(save_servers(data(), "box", {}));
    // An empty list has the element type End (0) and a count of four zero bytes; the sixth zero
    // closes the root. A and B are gone, because entries without a row are removed.
    EXPECT_EQ(test_kit::contents(dat()), head + std::string("\x00\x00\x00\x00\x00\x00", 6));

    auto refused = save_servers(data(), "a/b", {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "instance 'a/b' was not found");
}

// The game's own tags (of an entry and of the root) and the place of a hidden entry survive a
// rename, an address edit, a removal and an addition; a server added here has the launcher's
// keys alone.
TEST_F(ServerList, SaveKeepsTheGamesTagsAndTheHiddenEntriesPlace) {
    // These entries and the root carry tags for which ServerEntry has no field. A save that built
    // the file from the rows alone would lose them, and the comparisons below would fail.
    Compound extra;
    extra.add("note", std::string("kept"));
    const Compound alpha = with(with(with(server("A", "a.org"), "icon", std::string("aWNvbg==")),
                                     "preventsChatReports", std::int8_t{1}),
                                "unknown", extra);
    const Compound hidden =
        with(with(server("Secret", "s.org"), "hidden", std::int8_t{1}), "extra", std::int64_t{9});
    const Compound beta = with(with(server("B", "b.org"), "acceptTextures", std::int8_t{0}),
                               "preventsChatReports", std::int8_t{0});
    Compound root;
    root.add("before", std::int32_t{7});
    root.add("servers", nbt::List::of(nbt::Kind::Compound, {alpha, hidden, beta}));
    root.add("after", std::string("x"));
    auto bytes = nbt::write_tree("", root);
    ASSERT_TRUE(bytes) << bytes.error();
    write_dat(*bytes);

    // Compares parsed trees, not bytes. A file that does not read back gives an empty compound, so
    // the comparison fails too instead of the test stopping on a missing value.
    const auto saved = [&] {
        auto tree = nbt::read_tree(test_kit::contents(dat()));
        EXPECT_TRUE(tree) << tree.error();
        return tree ? tree->compound : Compound{};
    };
    // Starts from a copy of `root`, so the tags `before` and `after` are expected unchanged in
    // each comparison.
    const auto root_with = [&](std::vector<Compound> servers) {
        std::vector<Value> values(servers.begin(), servers.end());
        Compound expected = root;
        expected.set("servers", nbt::List::of(nbt::Kind::Compound, std::move(values)));
        return expected;
    };

    auto rows = load_server_list(data(), "box");
    ASSERT_EQ(shown(rows), (std::vector<std::string>{"A a.org", "B b.org"}));
    // Only the name changes, so the row still continues entry A by its address. Its `icon` is
    // empty while `has_icon` is set from loading, which is why the expected entry keeps the old
    // icon.
    rows[0].name = "Alpha";
    rows.push_back({"New", "n.org", std::nullopt, std::nullopt, false, false});
    ASSERT_TRUE(save_servers(data(), "box", rows));
    Compound renamed = alpha;
    renamed.set("name", std::string("Alpha"));
    const Compound added = server("New", "n.org");
    EXPECT_EQ(saved(), root_with({renamed, hidden, beta, added}));
    // Whole rows are compared here, so has_icon and accept_textures have to survive the round trip
    // as well.
    EXPECT_EQ(load_server_list(data(), "box"), rows);

    // With the entry before it removed, the hidden entry moves to the front; B's address is
    // edited and it gets an icon.
    rows.erase(rows.begin());
    // After the erase rows[0] is B, which keeps its name and so still continues its entry. Its
    // `has_icon` is false, yet the icon given in `icon` is written.
    rows[0].ip = "b2.org";
    rows[0].icon = "aQ==";
    ASSERT_TRUE(save_servers(data(), "box", rows));
    Compound edited = beta;
    edited.set("ip", std::string("b2.org"));
    edited.add("icon", std::string("aQ=="));
    EXPECT_EQ(saved(), root_with({hidden, edited, added}));
}

TEST_F(ServerList, SaveKeepsAnUnreadableFileAside) {
    const std::string good = file_of({server("A", "a.org")});
    // Past the size cap even though the bytes after the root would not be looked at.
    std::string oversized = good;
    // One byte over the limit, with a readable list at the start, so only the size can be the
    // reason for refusing it.
    oversized.resize(kMaxServersDatSize + 1, '\0');
    for (const std::string& unreadable : {test_kit::gzip(good), oversized}) {
        // Takes away the copy left by the round before, so the second check cannot pass on the
        // first round's file.
        fs::remove(fs::path(dat().string() + "_old"));
        write_dat(unreadable);
        EXPECT_TRUE(load_server_list(data(), "box").empty());
        ASSERT_TRUE(save_servers(data(), "box", {}));
        EXPECT_EQ(test_kit::contents(fs::path(dat().string() + "_old")), unreadable);
        // The new file holds the given rows alone, here none; entry A lives on only in the copy
        // kept aside.
        EXPECT_EQ(test_kit::contents(dat()), *write_server_file({}));
    }
}

TEST_F(ServerList, SaveWritesWhereALinkLeads) {
    const fs::path shared = data() / "shared" / "global" / "servers.dat";
    test_kit::write_file(shared, file_of({server("A", "a.org")}));
    fs::create_directories(dat().parent_path());
    // A relative link target is resolved from the folder that holds the link, so the path is made
    // relative to that folder.
    fs::create_symlink(fs::relative(shared, dat().parent_path()), dat());
    ASSERT_TRUE(
        save_servers(data(), "box", {{"B", "b.org", std::nullopt, std::nullopt, false, false}}));
    // Renaming a new file over the link itself would leave a plain file here and cut the instance
    // off from the shared list.
    EXPECT_TRUE(fs::is_symlink(dat()));
    EXPECT_EQ(shown(load_server_list(data(), "box")), (std::vector<std::string>{"B b.org"}));
    // Written beside the shared file: no temporary file or copy is left there.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared.parent_path()), fs::directory_iterator()),
              1);
}

}  // namespace
}  // namespace vexora
