// Share links, share files in Downloads and reading a link or file the user opened, through
// `vexora-harness dispatch`.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;

// shared_instance stores this address and the tests expect it back unchanged. Its colon and
// slashes have to survive the trip through a link, where they appear as %3A and %2F.
constexpr const char* kPack = "https://raw.example/owner/repo/main/pack.toml";

// Tests the share commands without publishing anything: shared_instance writes a ready share
// record into the instance, and the commands then build links or files from that record. What they
// produce is often fed back to resolve_packwiz_share, so writer and reader are checked against one
// another.
class ShareLinks : public ModpackFixture {
protected:
    void SetUp() override {
        ModpackFixture::SetUp();
        // The expected link starts with this address plus "/install?", so the value carries no
        // closing slash. It has to be in place before the harness starts.
        write_endpoints({{"maker_site", "https://maker.example"}});
    }
    // The home folder sits beside the data folder's parent, two levels above data_dir(). This only
    // computes the path, so a test that seeds files there creates the folder first.
    fs::path downloads() const {
        return data_dir().parent_path().parent_path() / "home" / "Downloads";
    }
    // Returns the id of a new instance whose share record looks already published. The params go
    // in as given, blank values included, and config_id matches the configuration that the signing
    // test saves later.
    std::string shared_instance(const std::string& name, const Json& params = Json::object()) {
        return make_instance(name, [&](Json& i) {
            i["share"] = {{"repo_owner", "owner"},
                          {"repo_name", "repo"},
                          {"repo_url", "https://gh.example/owner/repo"},
                          {"pack_url", kPack},
                          {"config_id", "share-cfg"},
                          {"created_at", "2026-01-02T03:04:05Z"},
                          {"params", params}};
        });
    }
    // Lets a test compare error text directly. If the command unexpectedly succeeds, the returned
    // text holds the whole answer in angle brackets, so the failed comparison shows what came back
    // instead of throwing on a missing "err".
    std::string error_of(const std::string& command, const Json& args) {
        Json answer = dispatch().call(command, args);
        if (!answer.contains("err")) return "<answered " + answer.dump() + ">";
        return answer["err"].get<std::string>();
    }
};

TEST_F(ShareLinks, ResolveLinksAndFiles) {
    const Json link = dispatch().ok("resolve_packwiz_share",
                                    {{"input", "vexora://install?pack_url=a%2Fpack.toml"}});
    // Comparing the dumped text, not a parsed value, also fixes the order of the fields and
    // requires absent ones to appear as null. The %2F of the input must come out as a plain slash.
    EXPECT_EQ(
        link.dump(),
        R"({"pack_url":"a/pack.toml","name":null,"description":null,"unsup":false,"shared_by":null,)"
        R"("icon":null,"banner":null,"signing_key":null,"news_url":null,"playercount_url":null,)"
        R"("min_memory_mb":null,"max_memory_mb":null,"jvm_args":null})");

    const fs::path file = scratch() / "pack.packwiz";
    // The file's "author" comes back as shared_by. The key "ram" is not one the reader maps: it
    // neither fails the read nor ends up in max_memory_mb.
    test_kit::write_file(file,
                         R"({"pack_url":"p","author":"Ann","jvm_args":["-Xmx1G"],"ram":512})");
    const Json read = dispatch().ok("resolve_packwiz_share", {{"input", file.string()}});
    EXPECT_EQ(read["shared_by"], "Ann");
    EXPECT_EQ(read["jvm_args"], Json::array({"-Xmx1G"}));
    EXPECT_TRUE(read["max_memory_mb"].is_null());

    // A pack_url is present here, so the port, which is above 65535, is the sole reason to refuse
    // the link.
    EXPECT_EQ(error_of("resolve_packwiz_share", {{"input", "vexora://x:99999/?pack_url=p"}}),
              "invalid port number");
    // The upper-case scheme must still be recognised as a link. Otherwise the input would be
    // treated as a file path and the error would not be about pack_url.
    EXPECT_EQ(error_of("resolve_packwiz_share", {{"input", "VEXORA://install?name=x"}}),
              "modpack error: packwiz share is missing pack_url");
    EXPECT_EQ(error_of("resolve_packwiz_share", Json::object()),
              "invalid args `input` for command `resolve_packwiz_share`: "
              "command resolve_packwiz_share missing required key input");
}

TEST_F(ShareLinks, LinkAndFileOfAnInstance) {
    // The author is only spaces, so the link expected below carries no author at all, not an empty
    // one.
    const std::string id =
        shared_instance("My Pack", {{"author", "  "}, {"jvm_args", {"-Xmx4G", "-XX:+UseG1GC"}}});
    // The two JVM arguments are joined by a space, which is written as "+", while the real plus in
    // "-XX:+UseG1GC" becomes %2B. If both were written alike, the reader could not tell them
    // apart.
    EXPECT_EQ(dispatch().ok("share_link", {{"instanceId", id}}),
              "https://maker.example/"
              "install?pack_url=https%3A%2F%2Fraw.example%2Fowner%2Frepo%2Fmain%2Fpack.toml"
              "&name=My+Pack&unsup=false&jvm_args=-Xmx4G+-XX%3A%2BUseG1GC");

    // Names are never reused: a file or a folder under the name moves on to the next counter.
    fs::create_directories(downloads());
    test_kit::write_file(downloads() / "My-Pack.packwiz", "mine");
    fs::create_directories(downloads() / "My-Pack (2).packwiz");
    // The first call finds the plain name taken and uses (1). The second finds the plain name, (1)
    // and the folder called (2), so it ends at (3).
    for (const char* expected : {"My-Pack (1).packwiz", "My-Pack (3).packwiz"})
        EXPECT_EQ(dispatch().ok("write_share_file", {{"instanceId", id}}),
                  (downloads() / expected).string());
    EXPECT_EQ(test_kit::contents(downloads() / "My-Pack.packwiz"), "mine");

    const std::string written = test_kit::contents(downloads() / "My-Pack (1).packwiz");
    // The sixteen characters cover the brace, the line break, the two-space indent and the key, so
    // pack_url must come first. The next check allows no line break after the closing brace.
    EXPECT_EQ(written.substr(0, 16), "{\n  \"pack_url\": ");
    EXPECT_EQ(written.back(), '}');
    // Reading the written file back must restore the name with its space, though the file name has
    // a dash, and the JVM arguments as a list of two.
    const Json back = dispatch().ok("resolve_packwiz_share",
                                    {{"input", (downloads() / "My-Pack (1).packwiz").string()}});
    EXPECT_EQ(back["pack_url"], kPack);
    EXPECT_EQ(back["name"], "My Pack");
    EXPECT_EQ(back["jvm_args"], Json::array({"-Xmx4G", "-XX:+UseG1GC"}));

    // Slugs: symbols alone give "modpack", two spaces two dashes.
    struct Case {
        std::string name, file;
    };
    for (const Case& c :
         std::vector<Case>{{"!!! ???", "modpack.packwiz"}, {"Big  Pack", "Big--Pack.packwiz"}}) {
        const std::string other = shared_instance(c.name);
        EXPECT_EQ(dispatch().ok("write_share_file", {{"instanceId", other}}),
                  (downloads() / c.file).string());
    }
}

TEST_F(ShareLinks, Failures) {
    const std::string plain = make_instance("Plain");
    // Both commands must refuse alike: a known instance without a share record, an unknown id, and
    // an id of the wrong type. Only the last message depends on the command's name.
    for (const char* command : {"share_link", "write_share_file"}) {
        EXPECT_EQ(error_of(command, {{"instanceId", plain}}),
                  "modpack error: this instance is not shared");
        EXPECT_EQ(error_of(command, {{"instanceId", "nope"}}), "instance 'nope' was not found");
        EXPECT_EQ(error_of(command, {{"instanceId", 7}}),
                  std::string("invalid args `instanceId` for command `") + command +
                      "`: invalid type: integer `7`, expected a string");
    }
}

TEST_F(ShareLinks, SigningConfigurationCarriesTheRenewedKey) {
    const std::string id = shared_instance("Signed");
    // The id equals the config_id in the share record, which ties this configuration to the share.
    // It turns on unsup and signing, so the link has a key to carry.
    const Json config = {{"id", "share-cfg"},   {"name", "Signed (shared)"},
                         {"format", "packwiz"}, {"pack_name", "Signed"},
                         {"version", "1.0.0"},  {"selection", Json::object()},
                         {"unsup", true},       {"sign", true},
                         {"sign_format", ""}};
    dispatch().ok("save_export_config", {{"instanceId", id}, {"config", config}});
    const std::string before =
        dispatch().ok("unsup_public_key", {{"instanceId", id}, {"format", "signify"}});
    const std::string renewed =
        dispatch().ok("regenerate_unsup_key", {{"instanceId", id}, {"format", "signify"}});
    // If both keys were equal, the later checks could not tell a link with the renewed key from
    // one still holding the old key.
    ASSERT_NE(before, renewed);

    const std::string link = dispatch().ok("share_link", {{"instanceId", id}});
    // The link points to the maker site, so its query, everything after the first question mark,
    // is moved behind the vexora scheme that resolve_packwiz_share reads.
    const Json read =
        dispatch().ok("resolve_packwiz_share",
                      {{"input", "vexora://install?" + link.substr(link.find('?') + 1)}});
    EXPECT_EQ(read["unsup"], true);
    EXPECT_EQ(read["signing_key"], renewed) << link;
    EXPECT_EQ(read["name"], "Signed");

    fs::create_directories(downloads());
    // The share file is built separately from the link, so it must be shown to carry the renewed
    // key too.
    const std::string file = dispatch().ok("write_share_file", {{"instanceId", id}});
    EXPECT_EQ(dispatch().ok("resolve_packwiz_share", {{"input", file}})["signing_key"], renewed);
}

}  // namespace
}  // namespace e2e
