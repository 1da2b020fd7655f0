/*
 * Covers the settings that travel with a shared pack: their JSON form, the filter on JVM options
 * that arrive with a share, the download of the file beside a web pack, and their place in an
 * instance's record. full_file() supplies a filled-in value to the JSON, download and export
 * tests. The JSON tests work on text alone, while the ShareParamsStore tests use a temporary home,
 * where make() has to create the instance before its id is used.
 */
#include "vexora-core/git_hosts/share_params.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/git_hosts/share_config.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

// The values are picked to break careless writing: quotes, a backslash, a line break and a
// non-ASCII letter need care in JSON, and the numbers sit at the ends of their ranges.
SharedConfigFile full_file() {
    SharedConfigFile file;
    file.config.id = "export-1";
    file.config.name = "Share \"main\"";
    file.config.format = ExportFormat::Packwiz;
    file.config.pack_name = "Pack\\one";
    file.config.author = "config author";
    file.config.version = "1.2.3";
    file.config.selection.mods = {"mods/a.jar"};
    file.config.selection.files = {"config/x.toml"};
    file.config.selection.optional["mods/a.jar"] = OptionalSpec{false, "opt"};
    // The largest 64-bit unsigned number. A reader that went through a double would round it, and
    // the round trip would fail.
    file.config.created_at = 18446744073709551615ull;
    file.config.unsup = true;
    file.config.sign = true;
    file.config.sign_format = "ed25519";
    file.params.author = "  params author ";
    file.params.description = "line\nbreak\u00e9";
    file.params.min_memory_mb = 0;
    file.params.max_memory_mb = 4294967295u;
    file.params.jvm_args = {"-Xss2m", "-Dx=\"y\""};
    file.params.news_url = "https://news";
    file.params.playercount_url = "https://players";
    // The empty body has to come back as an empty text inside a present news item.
    file.params.news = SharedNews{"Title", ""};
    return file;
}

TEST(SharedConfigFile, RoundTripsWhatItWrites) {
    // The default file is tried as well, so that unset members written as null or as empty text
    // are shown to read back as unset or empty.
    for (const SharedConfigFile& file : {full_file(), SharedConfigFile{}}) {
        const std::string text = serialize_SharedConfigFile(file);
        auto read = deserialize_SharedConfigFile(text);
        ASSERT_TRUE(read) << read.error() << "\n" << text;
        EXPECT_EQ(*read, file) << text;
    }
}

TEST(SharedConfigFile, WritesTheConfigThenParamsWithNullsAndNoFinalBreak) {
    SharedConfigFile file;
    file.config.id = "e";
    file.config.format = ExportFormat::Packwiz;
    const std::string text = serialize_SharedConfigFile(file);
    // The configuration's keys lie directly in the top object, and params follows them as a nested
    // object at the end. Only the start and end of the text are pinned; the rest of selection is
    // not.
    EXPECT_TRUE(
        text.starts_with("{\n  \"id\": \"e\",\n  \"name\": \"\",\n  \"format\": \"packwiz\",\n  "
                         "\"pack_name\": \"\",\n  \"author\": \"\",\n  \"version\": \"\",\n  "
                         "\"selection\": {\n    \"mods\": []"))
        << text;
    EXPECT_TRUE(
        text.ends_with("  \"created_at\": 0,\n  \"unsup\": false,\n  \"sign\": false,\n  "
                       "\"sign_format\": \"\",\n  \"params\": {\n    \"author\": null,\n    "
                       "\"description\": null,\n    \"min_memory_mb\": null,\n    "
                       "\"max_memory_mb\": null,\n    \"jvm_args\": [],\n    \"news_url\": null,\n"
                       "    \"playercount_url\": null,\n    \"news\": null\n  }\n}"))
        << text;

    // A filled list puts each item on its own line, whereas the empty one above was written as []
    // in place.
    file.params.jvm_args = {"-Xmx1G"};
    file.params.news = SharedNews{"t", "b"};
    const std::string listed = serialize_SharedConfigFile(file);
    EXPECT_NE(listed.find("\"jvm_args\": [\n      \"-Xmx1G\"\n    ],"), std::string::npos)
        << listed;
    EXPECT_NE(
        listed.find("\"news\": {\n      \"title\": \"t\",\n      \"body\": \"b\"\n    }\n  }\n}"),
        std::string::npos)
        << listed;
}

constexpr const char* kMinimal = R"({"id": "e", "name": "n", "format": "modrinth", "pack_name": "p",
 "version": "1", "selection": {})";

TEST(SharedConfigFile, AbsentMembersAndUnknownKeysTakeTheirDefaults) {
    auto plain = deserialize_SharedConfigFile(std::string(kMinimal) + "}");
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(plain->params, SharePackParams{});
    EXPECT_EQ(plain->config.author, "");
    EXPECT_EQ(plain->config.created_at, 0u);
    EXPECT_FALSE(plain->config.unsup);
    EXPECT_FALSE(plain->config.sign);
    EXPECT_EQ(plain->config.sign_format, "");

    // published_params is an unknown key to this reader, so its author must not turn up in params.
    // News without a body gets an empty one, and white space after the object is allowed.
    auto extra = deserialize_SharedConfigFile(
        std::string(kMinimal) +
        R"(, "published_params": {"author": "x"}, "other": [1, {"a": null}],
           "params": {"jvm_args": [], "news": {"title": "only"}, "zzz": 1}}
)"
        " \t\r\n");
    ASSERT_TRUE(extra) << extra.error();
    EXPECT_EQ(extra->config, plain->config);
    SharePackParams expected;
    expected.news = SharedNews{"only", ""};
    EXPECT_EQ(extra->params, expected);
}

TEST(SharedConfigFile, ReaderMessagesCarryLineAndColumn) {
    // The second line of this text is 32 characters long. With "} x" added, the brace is column 33
    // and the stray x column 35, as the message says.
    const std::string m = kMinimal;
    // Where a fault is reported depends on its place. A bad value in params is reported where it
    // ends, so -1 for min_memory_mb gives column 64. A bad created_at of -1 ends at column 50 but
    // is reported at 51, the closing brace, because the configuration is read after the whole
    // object.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"  \n ", "EOF while parsing a value at line 2 column 1"},
        {"[]", "invalid type: sequence, expected struct SharedConfigFile at line 1 column 0"},
        {m + "} x", "trailing characters at line 2 column 35"},
        {m + ", \"params\": null}",
         "invalid type: null, expected struct SharePackParams at line 2 column 48"},
        {m + ", \"params\": {}, \"params\": {}}", "duplicate field `params` at line 2 column 56"},
        {m + ", \"params\": {\"jvm_args\": null}}",
         "invalid type: null, expected a sequence at line 2 column 61"},
        {m + ", \"params\": {\"min_memory_mb\": -1}}",
         "invalid value: integer `-1`, expected u32 at line 2 column 64"},
        // Faults of the kept configuration keys are seen once the object has closed.
        {R"({"id": "e", "format": "packwiz"})", "missing field `name` at line 1 column 32"},
        {R"({"id": "e", "name": "n", "format": "packwiz", "pack_name": "p", "version": "1"})",
         "missing field `selection` at line 1 column 79"},
        {m + ", \"id\": \"again\"}", "duplicate field `id` at line 2 column 48"},
        {R"({"id": "e", "name": "n", "format": "Packwiz", "pack_name": "p", "version": "1", "selection": {}})",
         "unknown variant `Packwiz`, expected one of `packwiz`, `modrinth`, `curseforge` at line 1 "
         "column 96"},
        {m + ", \"created_at\": -1}",
         "invalid value: integer `-1`, expected u64 at line 2 column 51"},
        {m + ", \"created_at\": 1.5}",
         "invalid type: floating point `1.5`, expected u64 at line 2 column 52"},
        {m + ", \"unsup\": \"yes\"}",
         "invalid type: string \"yes\", expected a boolean at line 2 column 49"},
        {"{\"id\": }", "expected value at line 1 column 8"},
    };
    for (const auto& c : cases) {
        auto read = deserialize_SharedConfigFile(c.text);
        ASSERT_FALSE(read) << c.text;
        // The whole message is compared, position included, so a change in when a fault is noticed
        // fails here.
        EXPECT_EQ(read.error(), c.message) << c.text;
    }
}

// Options are matched by how they begin, after leading spaces. -javaagent counts with its colon,
// so -javaagentx passes, and @ counts only as the first character, so -Dagent=@home passes.
// Argument and flag files are dropped because they could bring in further options that this check
// does not see.
TEST(SharedJvmOptions, OptionsThatRunCodeAreDropped) {
    struct Case {
        const char* arg;
        bool dropped;
    } cases[] = {
        {"-XX:OnError=sh -c evil", true},
        {"-XX:OnOutOfMemoryError=kill -9 %p", true},
        {"-javaagent:/tmp/a.jar", true},
        {"-agentlib:jdwp=transport=dt_socket", true},
        {"-agentpath:/tmp/lib.so", true},
        {"-Xrunjdwp:transport=dt_socket", true},
        {"@/tmp/argfile", true},
        {"-XX:Flags=/tmp/flags", true},
        {"-XX:VMOptionsFile=/tmp/opts", true},
        {"  -javaagent:x.jar", true},  // spaces before the option hide nothing
        {"-Xmx4G", false},
        {"-XX:+UseG1GC", false},
        {"-XX:+HeapDumpOnOutOfMemoryError", false},
        {"-Dfile.encoding=UTF-8", false},
        {"-Dagent=@home", false},
        {"-javaagentx", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_unsafe_shared_jvm_arg(c.arg), c.dropped) << c.arg;

    SharePackParams params;
    // Five options go in and two come out: the agent and the argument file are dropped by the
    // filter, the single space because it is blank. The others keep their order.
    params.jvm_args = {"-Xmx2G", "-javaagent:a.jar", " ", "@args", "-Dok=1"};
    Instance instance;
    apply_share_params_to_instance(instance, params);
    EXPECT_EQ(instance.extra_jvm_args, (std::vector<std::string>{"-Xmx2G", "-Dok=1"}));
}

// The configuration beside a web pack: taken when it reads, silently none otherwise.
TEST(ShareConfigBesidePack, FetchesAndReadsTheFileBesidePackToml) {
    test_kit::ScriptedServer web;
    ASSERT_TRUE(web.start());
    SharedConfigFile file = full_file();
    web.answer("/good/vexora.share.json", test_kit::Answer::json(serialize_SharedConfigFile(file)));
    // Well-formed JSON, but the id is a number, so the reader refuses it.
    web.answer("/bad/vexora.share.json", test_kit::Answer::json("{\"id\": 1}"));
    web.answer("/down/vexora.share.json", test_kit::Answer::status_only(500));

    // The last part of the pack's address is replaced, so /good/pack.toml leads to
    // /good/vexora.share.json.
    auto found = share_config_beside_pack(web.base() + "/good/pack.toml");
    ASSERT_TRUE(found);
    // The one file is handed back in two parts, the parameters and the export configuration.
    EXPECT_EQ(found->params, file.params);
    EXPECT_EQ(found->export_config, file.config);
    EXPECT_EQ(web.requests_to("/good/vexora.share.json").at(0).header("User-Agent"),
              "VexoraLauncher");
    EXPECT_EQ(share_config_beside_pack(web.base() + "/bad/pack.toml"), std::nullopt);
    EXPECT_EQ(share_config_beside_pack(web.base() + "/down/pack.toml"), std::nullopt);
    // No answer was set up for this path, and the result is the same as for an unreadable file or
    // a server error.
    EXPECT_EQ(share_config_beside_pack(web.base() + "/missing/pack.toml"), std::nullopt);
}

class ShareParamsStore : public testing::TempHome {
protected:
    // Creates the instance on disk and returns the id that create_instance reports, which callers
    // should use in place of "pack". A failure gives an empty id.
    std::string make(std::optional<PackShare> share) {
        Instance instance;
        instance.id = "pack";
        instance.name = "Pack";
        instance.share = std::move(share);
        auto created = create_instance(data_, instance);
        EXPECT_TRUE(created) << created.error().message();
        return created ? created->id : "";
    }
    // The raw text of the record, so that a test can notice any rewrite and not just changed
    // settings.
    std::string record_text(const std::string& id) const {
        return test_kit::contents(data_ / "instances" / id / "instance.json");
    }
};

TEST_F(ShareParamsStore, UnsharedInstanceAnswersEmptyParamsAndIsNotWritten) {
    const std::string id = make(std::nullopt);
    EXPECT_EQ(instance_share_params(data_, id).value(), SharePackParams{});
    const std::string before = record_text(id);
    SharePackParams params;
    params.author = "x";
    // Succeeds without doing anything, as an instance that is not shared has nowhere to keep the
    // parameters. An unknown instance, below, is an error instead.
    ASSERT_TRUE(set_instance_share_params(data_, id, params));
    EXPECT_EQ(record_text(id), before);
    EXPECT_EQ(instance_share_params(data_, "missing").error().message(),
              "instance 'missing' was not found");
}

TEST_F(ShareParamsStore, SetReplacesParamsWholeAndKeepsTheRest) {
    PackShare share;
    share.repo_owner = "me";
    share.repo_name = "pack";
    share.params.description = "old";
    share.params.jvm_args = {"-Xmx1G"};
    share.published_params.author = "published";
    const std::string id = make(share);

    SharePackParams params;
    // Stored with its spaces; trimming is left to the making of the share descriptor.
    params.author = "  spaced  ";
    params.min_memory_mb = 4096;
    params.max_memory_mb = 1024;  // stored as given
    ASSERT_TRUE(set_instance_share_params(data_, id, params));
    // Equality with the new value also shows that the old description and JVM option are gone, so
    // the call replaces and does not merge.
    EXPECT_EQ(instance_share_params(data_, id).value(), params);
    auto stored = load_instance(data_, id);
    ASSERT_TRUE(stored && stored->share);
    // Setting the parameters leaves the published copy alone, so the two can differ.
    EXPECT_EQ(stored->share->published_params, share.published_params);
    EXPECT_EQ(stored->share->repo_owner, "me");

    // Empty parameters clear what was stored; they do not mean "no change".
    ASSERT_TRUE(set_instance_share_params(data_, id, SharePackParams{}));
    EXPECT_EQ(instance_share_params(data_, id).value(), SharePackParams{});
}

TEST_F(ShareParamsStore, SharedExportConfigGetsAFreshIdAndTime) {
    const std::string id = make(std::nullopt);
    // Arrives with the id and time of the configuration it was copied from, both of which saving
    // has to replace.
    ExportConfig config = full_file().config;
    auto saved = save_shared_export_config(data_, id, config);
    ASSERT_TRUE(saved) << saved.error().message();
    EXPECT_TRUE(saved->id.starts_with("export-")) << saved->id;
    // The incoming time is the 64-bit maximum, so a different value other than 0 shows that a new
    // time was set.
    EXPECT_NE(saved->created_at, config.created_at);
    EXPECT_NE(saved->created_at, 0u);
    EXPECT_EQ(saved->selection, config.selection);
    // The store holds this one configuration and it equals the returned value, so a caller can use
    // the result without loading it again.
    EXPECT_EQ(load_export_configs(data_, id), std::vector<ExportConfig>{*saved});
}

}  // namespace
}  // namespace vexora
