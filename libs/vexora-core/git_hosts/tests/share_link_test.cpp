// Share links, share files, install links and the descriptor an instance's share makes.
#include "vexora-core/git_hosts/share_link.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/export_setup/unsup_keys.hpp"
#include "vexora-core/git_hosts/share_descriptor.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// One text for a blank or absent address, whether it came from a query, an install link or a share
// file.
constexpr const char* kMissing = "modpack error: packwiz share is missing pack_url";

// A success gives "<read>", which matches no expected message, so a read that should have failed
// shows up as a plain mismatch and error() is not called on a value.
std::string error_text(const CoreResult<PackwizShare>& r) {
    return r ? "<read>" : r.error().message();
}

// Sets every field, with values that strain the writers: an empty but present description, 0 and
// the largest 32-bit number as memory limits, and text with &, +, /, = and ? that a query must
// escape.
PackwizShare full_share() {
    return PackwizShare{
        .pack_url = "https://raw.example/o/r/main/pack.toml",
        .name = "My Pack & Co",
        .description = "",
        .unsup = true,
        .shared_by = "Ann",
        .icon = "https://raw.example/o/r/main/icon.png",
        .banner = "https://b.example/banner.png",
        .signing_key = "ed25519 AAAA+/==",
        .news_url = "https://n.example/news?x=1",
        .playercount_url = "https://p.example/count",
        .min_memory_mb = 0,
        .max_memory_mb = 4294967295u,
        .jvm_args = Strings{"-Xmx4G", "-XX:+UseG1GC"},
    };
}

// Pairs are read from left to right. A later pair replaces an earlier one, unknown keys are passed
// over, and a value that cannot be read counts as unset and does not fail the whole link.
TEST(ShareLinkQuery, FieldsFromQueries) {
    struct Case {
        std::string query;
        PackwizShare expected;
    };
    // Builds the expected share from pack_url "p" and defaults. An empty edit therefore says that
    // the other pairs left nothing behind.
    auto with = [](auto edit) {
        PackwizShare s{.pack_url = "p"};
        edit(s);
        return s;
    };
    // ram, author and unsup_public_key are second spellings of max_memory_mb, shared_by and
    // signing_key, and the last pair of either spelling counts: ram=abc after max_memory_mb=8192
    // clears the limit. Numbers may have a leading plus and must fit 32 bits, so 4294967295 is
    // kept and 4294967296 is dropped. yes, true and 1 turn unsup on; TRUE does not.
    const std::vector<Case> cases = {
        {"pack_url=a%2Fpack.toml&name=My+Pack&unsup=yes",
         PackwizShare{.pack_url = "a/pack.toml", .name = "My Pack", .unsup = true}},
        {"pack_url=p&name=", with([](auto& s) { s.name = ""; })},
        {"&&pack_url=p&&name&", with([](auto& s) { s.name = ""; })},
        {"pack_url=p&ram=4096&max_memory_mb=8192", with([](auto& s) { s.max_memory_mb = 8192; })},
        {"pack_url=p&max_memory_mb=8192&ram=abc", with([](auto&) {})},
        {"pack_url=p&min_memory_mb=%2B512", with([](auto& s) { s.min_memory_mb = 512; })},
        {"pack_url=p&min_memory_mb=4294967295",
         with([](auto& s) { s.min_memory_mb = 4294967295u; })},
        {"pack_url=p&min_memory_mb=-1", with([](auto&) {})},
        {"pack_url=p&min_memory_mb=4294967296", with([](auto&) {})},
        {"pack_url=p&min_memory_mb=%2B", with([](auto&) {})},
        {"pack_url=p&min_memory_mb=1%20", with([](auto&) {})},
        {"pack_url=p&unsup=true&unsup=no", with([](auto&) {})},
        {"pack_url=p&unsup=TRUE", with([](auto&) {})},
        {"pack_url=p&unsup=1", with([](auto& s) { s.unsup = true; })},
        {"pack_url=p&author=Ann&shared_by=Bob", with([](auto& s) { s.shared_by = "Bob"; })},
        {"pack_url=p&unsup_public_key=K1", with([](auto& s) { s.signing_key = "K1"; })},
        {"pack_url=p&jvm_args=-Xmx4G%20-XX%3A%2BUseG1GC", with([](auto& s) {
             // %20 decodes to the space that separates options and %2B to a real plus, so the text
             // is "-Xmx4G -XX:+UseG1GC" before it is split.
             s.jvm_args = Strings{"-Xmx4G", "-XX:+UseG1GC"};
         })},
        {"pack_url=p&jvm_args=-XX:+UseG1GC", with([](auto& s) {
             // A bare plus in a query means a space, so this single option falls apart into two.
             // The link writer has to send %2B for that reason.
             s.jvm_args = Strings{"-XX:", "UseG1GC"};
         })},
        {"pack_url=p&jvm_args=%20", with([](auto&) {})},
        // White space alone keeps what an earlier pair gave; U+3000 splits like a space.
        {"pack_url=p&jvm_args=a&jvm_args=%09", with([](auto& s) { s.jvm_args = Strings{"a"}; })},
        {"pack_url=p&jvm_args=a%E3%80%80b", with([](auto& s) {
             s.jvm_args = Strings{"a", "b"};
         })},
        {"pack_url=p&Name=x&banner=b&other=1", with([](auto& s) { s.banner = "b"; })},
        // A broken escape stays literal; bytes that are not UTF-8 read as U+FFFD.
        {"pack_url=p&name=%zz%4&description=%FF", with([](auto& s) {
             s.name = "%zz%4";
             // These three bytes are U+FFFD in UTF-8, one replacement for the one bad byte.
             s.description = "\xEF\xBF\xBD";
         })},
        {"pack_url=+p+", PackwizShare{.pack_url = " p "}},
    };
    for (const auto& c : cases) {
        auto read = parse_share_link_query(c.query);
        ASSERT_TRUE(read) << c.query << ": " << read.error().message();
        EXPECT_EQ(*read, c.expected) << c.query << "\n" << serialize_PackwizShare(*read);
    }
}

TEST(ShareLinkQuery, BlankPackUrlFails) {
    for (std::string query :
         {"", "name=x", "pack_url=", "pack_url=%20%20", "pack_url=p&pack_url=+"})
        EXPECT_EQ(error_text(parse_share_link_query(query)), kMissing) << query;
}

// The argument takes one of two routes. Text that begins with the vexora scheme and "://" is
// parsed as a URL and its query is read; other text is opened as a share file.
TEST(ResolvePackwizShare, LinksAndPaths) {
    auto read = resolve_packwiz_share("vexora://install?pack_url=a%2Fpack.toml");
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->pack_url, "a/pack.toml");

    // Host, path and fragment are not read; the scheme is matched in any ASCII case.
    for (std::string link : {"vexora://x/y?pack_url=q#frag", "VEXORA://install?pack_url=q",
                             "VeXoRa:///?pack_url=q", "vexora://install?pack_url=q&name=a b"}) {
        // The last link has a bare space in its query, which the URL parser accepts.
        auto r = resolve_packwiz_share(link);
        ASSERT_TRUE(r) << link << ": " << r.error().message();
        EXPECT_EQ(r->pack_url, "q") << link;
    }
    // A link with no query and one with an empty pack_url end in the same error.
    EXPECT_EQ(error_text(resolve_packwiz_share("vexora://install")), kMissing);
    EXPECT_EQ(error_text(resolve_packwiz_share("vexora://install?pack_url=")), kMissing);

    // The URL parser's message alone.
    EXPECT_EQ(error_text(resolve_packwiz_share("vexora://install:99999?pack_url=q")),
              "invalid port number");
    // The host is checked even though its value is not used, so < and > in it fail the link. The
    // port above fails because 99999 is over the limit of 65535.
    EXPECT_EQ(error_text(resolve_packwiz_share("vexora://in<st>all?pack_url=q")),
              "invalid domain character");

    // Anything else is a file path, taken as given.
    for (std::string path : {" vexora://install?pack_url=q", "vexora:/install?pack_url=q", "://x",
                             "https://example.com/pack.toml"}) {
        // A leading space, a single slash after the colon or a missing scheme name is enough to
        // make the text a path. An https address is not downloaded either: it is opened as a file,
        // which does not exist, hence the Io kind.
        auto r = resolve_packwiz_share(path);
        ASSERT_FALSE(r) << path;
        EXPECT_EQ(r.error().kind(), CoreError::Kind::Io) << path;
        // rfind with start 0 tests for a prefix, which leaves the system's own reason at the end
        // unchecked.
        EXPECT_EQ(r.error().message().rfind("i/o error on " + path + ": ", 0), 0u)
            << r.error().message();
    }
}

// The order of the pairs is part of what is compared, so moving a field in the writer breaks these
// cases. Unset fields give no pair, but unsup is written even when false.
TEST(InstallLink, QueriesInOrder) {
    const std::string page = install_page_address("https://maker.example");
    EXPECT_EQ(page, "https://maker.example/install");
    struct Case {
        PackwizShare share;
        std::string expected;
    };
    // An empty name is still present and gives "name=", while an empty list of JVM options gives
    // no pair. In the full share "My Pack & Co" becomes My+Pack+%26+Co, and a minimum of 0 is
    // written because it is set.
    const std::vector<Case> cases = {
        {PackwizShare{.pack_url = "https://r.example/o/p/main/pack.toml", .name = "My Pack"},
         page + "?pack_url=https%3A%2F%2Fr.example%2Fo%2Fp%2Fmain%2Fpack.toml&name=My+Pack&unsup="
                "false"},
        {PackwizShare{.pack_url = "p", .name = "", .jvm_args = Strings{}},
         page + "?pack_url=p&name=&unsup=false"},
        {full_share(),
         page + "?pack_url=https%3A%2F%2Fraw.example%2Fo%2Fr%2Fmain%2Fpack.toml&name=My+Pack+%26+"
                "Co&unsup=true"
                "&shared_by=Ann&signing_key=ed25519+AAAA%2B%2F%3D%3D"
                "&icon=https%3A%2F%2Fraw.example%2Fo%2Fr%2Fmain%2Ficon.png&description="
                "&news_url=https%3A%2F%2Fn.example%2Fnews%3Fx%3D1&playercount_url=https%3A%2F%2Fp."
                "example%2Fcount"
                "&min_memory_mb=0&max_memory_mb=4294967295&jvm_args=-Xmx4G+-XX%3A%2BUseG1GC"},
    };
    for (const auto& c : cases) {
        auto link = share_install_link(c.share, page);
        ASSERT_TRUE(link) << link.error().message();
        EXPECT_EQ(*link, c.expected);
    }

    // Read back as a share link's query, everything but the banner returns.
    auto link = share_install_link(full_share(), page);
    ASSERT_TRUE(link);
    // The query begins after the first question mark. One inside a value cannot be mistaken for
    // it, since the writer escapes it as %3F.
    auto back = parse_share_link_query(link->substr(link->find('?') + 1));
    ASSERT_TRUE(back) << back.error().message();
    PackwizShare expected = full_share();
    expected.banner.reset();
    EXPECT_EQ(*back, expected);

    // A page that already has a query keeps it; one that does not parse fails as modpack.
    EXPECT_EQ(
        share_install_link(PackwizShare{.pack_url = "p"}, "https://m.example/install?ref=%2F#top")
            .value_or(""),
        "https://m.example/install?ref=%2F&pack_url=p&unsup=false#top");
    // The page address is parsed before pairs are added, so a bad port fails here too. The message
    // has the modpack prefix, which resolve_packwiz_share leaves off for the same fault.
    auto bad = share_install_link(PackwizShare{.pack_url = "p"}, "https://m.example:99999/install");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(), "modpack error: invalid port number");
}

class ShareFile : public vexora::testing::TempHome {
protected:
    // Uses the same file name each time, so a second call replaces the text of the first. Read the
    // file before writing the next one.
    fs::path write(const std::string& text) {
        const fs::path file = root_ / "shared.packwiz";
        test_kit::write_file(file, text);
        return file;
    }
};

TEST_F(ShareFile, WrittenTextReadsBackUnchanged) {
    // Unset fields are written as null and not left out, in a fixed order, indented by two spaces
    // and with no final line break. unsup is false and not null, because the reader refuses null
    // there.
    const std::string minimal_text = serialize_PackwizShare(PackwizShare{.pack_url = "p"});
    EXPECT_EQ(
        minimal_text,
        "{\n  \"pack_url\": \"p\",\n  \"name\": null,\n  \"description\": null,\n  \"unsup\": "
        "false,\n"
        "  \"shared_by\": null,\n  \"icon\": null,\n  \"banner\": null,\n  \"signing_key\": null,\n"
        "  \"news_url\": null,\n  \"playercount_url\": null,\n  \"min_memory_mb\": null,\n"
        "  \"max_memory_mb\": null,\n  \"jvm_args\": null\n}");
    // The third share keeps an empty list apart from an unset one: it is written as [] and has to
    // come back as a list, unlike in an install link, where both give no pair.
    for (const PackwizShare& share : {PackwizShare{.pack_url = "p"}, full_share(),
                                      PackwizShare{.pack_url = "p", .jvm_args = Strings{}}}) {
        auto back = read_share_file(write(serialize_PackwizShare(share)));
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(*back, share);
    }
}

TEST_F(ShareFile, ReaderRules) {
    // author and unsup_public_key fill shared_by and signing_key as in a query, but ram is just an
    // unknown key here and sets no limit. Nested unknown values are skipped, and null leaves
    // min_memory_mb unset.
    auto ok =
        read_share_file(write(R"({"pack_url":"p","ram":4096,"author":"Ann","unsup_public_key":"K",)"
                              R"("extra":{"deep":[1,null]},"min_memory_mb":null})"));
    ASSERT_TRUE(ok) << ok.error().message();
    EXPECT_EQ(*ok, (PackwizShare{.pack_url = "p", .shared_by = "Ann", .signing_key = "K"}));

    // Each message is compared as a prefix and stops before the column number, so the exact column
    // is left open.
    struct Case {
        std::string text;
        std::string message;  // after "failed to (de)serialize <path>: "
    };
    // Two spellings of one field in the same object are a duplicate, where a query would take the
    // later one. Likewise 4294967296 is an error here and not dropped, and the text must be valid
    // UTF-8 with nothing after the object.
    const std::vector<Case> cases = {
        {"{\"pack_url\":\"p\",\n\"author\":\"a\",\"shared_by\":\"b\"}",
         "duplicate field `shared_by` at line 2 column"},
        {R"({"pack_url":"p","unsup":null})",
         "invalid type: null, expected a boolean at line 1 column"},
        {R"({"name":"x"})", "missing field `pack_url` at line 1 column"},
        {R"({"pack_url":"p","max_memory_mb":4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"pack_url":"p"} x)", "trailing characters at line 1 column"},
        {"{\"pack_url\":\"\xFF\"}", "invalid unicode code point at line 1 column"},
    };
    // The path that write() uses, needed because the message names the file.
    const fs::path file = root_ / "shared.packwiz";
    for (const auto& c : cases) {
        auto r = read_share_file(write(c.text));
        ASSERT_FALSE(r) << c.text;
        const std::string prefix = "failed to (de)serialize " + file.string() + ": " + c.message;
        EXPECT_EQ(r.error().message().substr(0, prefix.size()), prefix) << c.text;
    }
    // The \t is a JSON escape in this raw string, so the file is valid JSON with a blank address.
    // The error is about the share and carries no file path.
    EXPECT_EQ(error_text(read_share_file(write(R"({"pack_url":" \t"})"))), kMissing);
    // Nothing wrote this file. Code 2 is ENOENT, the system's answer for a file that is not there.
    auto missing = read_share_file(root_ / "nope.packwiz");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "i/o error on " + (root_ / "nope.packwiz").string() +
                                             ": No such file or directory (os error 2)");
}

// A descriptor is put together from the instance passed in and from two stores under data_: the
// accounts and the export configurations. accounts() and config() fill those stores, and a test
// that skips them checks the fallback. The instance itself is not saved.
class ShareDescriptor : public vexora::testing::TempHome {
protected:
    static constexpr const char* kId = "inst";
    static constexpr const char* kPack = "https://raw.example/o/r/main/pack.toml";

    Instance shared(SharePackParams params = {}) {
        Instance instance;
        instance.id = kId;
        instance.name = "My Pack";
        PackShare share;
        share.pack_url = kPack;
        // Has to equal the id that config() saves under; that match is what links a share to its
        // configuration.
        share.config_id = "cfg";
        share.params = std::move(params);
        instance.share = share;
        return instance;
    }
    // An account's id is its name plus "-id", so "second-id" selects "second". Each call saves a
    // new store in place of the last.
    void accounts(std::vector<std::string> names, std::optional<std::string> selected) {
        AccountStore store;
        for (auto& n : names) {
            Account account;
            account.id = n + "-id";
            account.username = n;
            store.accounts.push_back(account);
        }
        store.selected = std::move(selected);
        ASSERT_TRUE(save_account_store(data_, store));
    }
    // An empty format stands for signify, as the signing test shows by comparing with that key.
    void config(bool unsup, bool sign, std::string format = "") {
        ExportConfig c;
        c.id = "cfg";
        c.format = ExportFormat::Packwiz;
        c.unsup = unsup;
        c.sign = sign;
        c.sign_format = std::move(format);
        ASSERT_TRUE(save_export_configs(data_, kId, {c}));
    }
    // The EXPECT lets the test go on after a failure, since ASSERT cannot be used in a function
    // that returns a value. The blank share returned then fails the caller's comparison as well.
    PackwizShare of(const Instance& instance) {
        auto d = share_descriptor_of_instance(data_, kId, instance);
        EXPECT_TRUE(d) << d.error().message();
        return d ? *d : PackwizShare{};
    }
};

TEST_F(ShareDescriptor, FromParamsAndAccounts) {
    // Empty parameters, no icon, no configuration, no account: pack_url, name, unsup=false.
    EXPECT_EQ(of(shared()), (PackwizShare{.pack_url = kPack, .name = "My Pack"}));
    auto link = share_install_link(of(shared()), "https://m.example/install");
    EXPECT_EQ(
        link.value_or(""),
        "https://m.example/install?pack_url=https%3A%2F%2Fraw.example%2Fo%2Fr%2Fmain%2Fpack.toml"
        "&name=My+Pack&unsup=false");

    SharePackParams params;
    // Fields are tidied differently: the author is trimmed, the description keeps its spaces, and
    // the blank news_url is dropped. An option with a space inside stays one list item, and the
    // news text has no place in the descriptor.
    params.author = "  Ann  ";
    params.description = " d ";
    params.min_memory_mb = 1024;
    params.max_memory_mb = 2048;
    params.jvm_args = {"-Xmx2G", "-Da=b c"};
    params.news_url = "  ";
    params.playercount_url = "https://p.example";
    params.news = SharedNews{"t", "b"};
    Instance instance = shared(params);
    // Only the fact that there is a custom icon matters, not its name: the address is the pack's
    // with the last part replaced, so main/pack.toml gives main/icon.png.
    instance.icon = "icons/me.png";
    EXPECT_EQ(of(instance), (PackwizShare{.pack_url = kPack,
                                          .name = "My Pack",
                                          .description = " d ",
                                          .shared_by = "Ann",
                                          .icon = "https://raw.example/o/r/main/icon.png",
                                          .playercount_url = "https://p.example",
                                          .min_memory_mb = 1024,
                                          .max_memory_mb = 2048,
                                          .jvm_args = Strings{"-Xmx2G", "-Da=b c"}}));

    // A blank author falls back to the selected account, or the first when the selection names
    // none.
    accounts({"first", "second"}, "second-id");
    SharePackParams blank_author;
    blank_author.author = "   ";
    EXPECT_EQ(of(shared(blank_author)).shared_by, "second");
    accounts({"first", "second"}, "gone");
    EXPECT_EQ(of(shared()).shared_by, "first");
    // A blank account name is no name, so shared_by stays unset and does not become a space.
    accounts({" "}, std::nullopt);
    EXPECT_EQ(of(shared()).shared_by, std::nullopt);

    // A built-in icon, or a pack address without "/", gives no icon.
    instance = shared();
    instance.icon = "builtin:grass";
    EXPECT_EQ(of(instance).icon, std::nullopt);
    instance.icon = "icon.png";
    // The icon is a custom one again, so it is the address that stops it: without a slash there is
    // no folder to put icon.png beside.
    instance.share->pack_url = "pack.toml";
    EXPECT_EQ(of(instance).icon, std::nullopt);

    Instance plain = shared();
    plain.share.reset();
    // An instance without a share is an error, not an empty descriptor.
    auto not_shared = share_descriptor_of_instance(data_, kId, plain);
    ASSERT_FALSE(not_shared);
    EXPECT_EQ(not_shared.error().message(), "modpack error: this instance is not shared");
}

TEST_F(ShareDescriptor, SigningKeyFollowsConfiguration) {
    // unsup without signing sets the flag but gives no key.
    config(true, false);
    PackwizShare d = of(shared());
    EXPECT_TRUE(d.unsup);
    EXPECT_EQ(d.signing_key, std::nullopt);
    // Making a descriptor that needs no key must not create the key file as a side effect.
    EXPECT_FALSE(fs::exists(data_ / "instances" / kId / "unsup_signing.json"));

    // A configuration that signs carries the instance's key, made on first need, then the
    // renewed one after a regeneration.
    config(true, true);
    d = of(shared());
    ASSERT_TRUE(d.signing_key);
    // Asking again returns the stored key and does not make another. The "?" stands in for a
    // failed call and cannot match a key.
    EXPECT_EQ(*d.signing_key, instance_unsup_public_key(data_, kId, "signify").value_or("?"));
    auto renewed = regenerate_unsup_key(data_, kId, "signify");
    ASSERT_TRUE(renewed);
    EXPECT_NE(*renewed, *d.signing_key);
    // The descriptor takes the key from the store each time it is made, so the renewed key appears
    // without any change to the share.
    EXPECT_EQ(of(shared()).signing_key, *renewed);
    // The format picks the key, so the same instance now answers with its ed25519 key.
    config(true, true, "ed25519");
    EXPECT_EQ(of(shared()).signing_key,
              instance_unsup_public_key(data_, kId, "ed25519").value_or("?"));

    // A configuration with another id is not the share's.
    ExportConfig other;
    // This save replaces the "cfg" entry, and the share still names "cfg". The flags of "other"
    // must not leak in, even though the instance already has keys on disk.
    other.id = "other";
    other.unsup = true;
    other.sign = true;
    ASSERT_TRUE(save_export_configs(data_, kId, {other}));
    EXPECT_EQ(of(shared()), (PackwizShare{.pack_url = kPack, .name = "My Pack"}));
}

}  // namespace
}  // namespace vexora
