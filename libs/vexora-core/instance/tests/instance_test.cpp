/*
 * Checks the JSON form of an Instance record against exact strings: what the reader accepts, which
 * message it gives for a bad input, and what the writer puts out. Records come in by two routes,
 * straight from text with deserialize_Instance, or through json::parse_value and then
 * deserialize_Instance_arg. Both should build equal records, but only the text route can name a
 * line and column, and the two sometimes stop at different faults. Many cases append one member to
 * a shared minimal record, so the columns they expect depend on that record's exact length. The
 * later tests cover dates, the array form and a round trip of a well-filled record in both
 * layouts.
 */
#include "vexora-core/instance/instance.hpp"

#include <gtest/gtest.h>

#include "vexora-core/testing/record_cases.hpp"

namespace vexora {
namespace {

using testing::Case;

// The five required keys, in document order different from the table's.
constexpr const char* kMinimal =
    R"({"created_at":"2024-03-05T16:07:09.5+02:00","loader":"fabric","minecraft_version":"1.20.1","name":"A","id":"a"})";

// The members stand in the record's own order, which is also the order of values in the array
// form. Absent options are written out as null, empty lists and maps as [] and {}, so the text
// shows the defaults in full. The date 16:07:09.5+02:00 comes back as 14:07:09.500Z: moved to UTC,
// with the fraction padded to three digits.
constexpr const char* kMinimalWritten = R"({
  "id": "a",
  "name": "A",
  "minecraft_version": "1.20.1",
  "loader": "fabric",
  "loader_version": {
    "channel": "stable"
  },
  "max_memory_mb": null,
  "min_memory_mb": null,
  "java_path": null,
  "java_policy": null,
  "extra_jvm_args": [],
  "resolution": null,
  "pre_launch_command": null,
  "post_exit_command": null,
  "pack": {
    "kind": "none"
  },
  "featured": false,
  "pinned": false,
  "icon": null,
  "banner": null,
  "logo": null,
  "modpack_locked": true,
  "news_url": null,
  "playercount_url": null,
  "show_news": true,
  "show_playercount": true,
  "created_at": "2024-03-05T14:07:09.500Z",
  "last_played": null,
  "playtime_seconds": 0,
  "notes": null,
  "tags": [],
  "folder_id": null,
  "optional_mods": null,
  "unsup_flavors": null,
  "unsup_public_key": null,
  "pinned_settings": [],
  "account_override": null,
  "auto_join": null,
  "share": null,
  "shared_by": null,
  "shared_origin": false,
  "global_files_enabled": true,
  "global_files_profile": null,
  "integrations": {},
  "schematic_folders": {}
})";

// A minimal record with one more member.
std::string with(std::string_view member) {
    // kMinimal is 111 bytes long. Dropping its closing brace leaves 110, the comma is column 111,
    // and the added member starts at column 112. The columns expected in ValueRules count from
    // there, so a change to kMinimal's length shifts them: `"tags":null` is 11 bytes and its error
    // is at column 122.
    std::string s = kMinimal;
    s.pop_back();
    return s + "," + std::string(member) + "}";
}

TEST(InstanceJson, MinimalRecordTakesEveryDefault) {
    auto r = deserialize_Instance(kMinimal);
    ASSERT_TRUE(r) << r.error().to_string();
    EXPECT_EQ(r->loader_version, LoaderVersion::stable());
    EXPECT_TRUE(std::holds_alternative<PackSource::None>(r->pack.value));
    // These four flags default to true and the three below to false, so a reader that merely
    // zeroed absent booleans would fail here.
    EXPECT_TRUE(r->modpack_locked && r->show_news && r->show_playercount &&
                r->global_files_enabled);
    EXPECT_FALSE(r->featured || r->pinned || r->shared_origin);
    EXPECT_EQ(serialize_Instance_pretty(*r), kMinimalWritten);
    // Reading the written text back shows that a default spelled out, such as a null or an empty
    // list, means the same as leaving the key out.
    auto again = deserialize_Instance(kMinimalWritten);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *r);
    EXPECT_EQ(serialize_Instance_pretty(*again), kMinimalWritten);
    // The same input by the value route has to give an equal record, defaults included.
    auto from_value = json::parse_value(kMinimal);
    ASSERT_TRUE(from_value);
    auto arg = deserialize_Instance_arg(*from_value);
    ASSERT_TRUE(arg);
    EXPECT_EQ(*arg, *r);
}

TEST(InstanceJson, ReadingRules) {
    // Each input is a whole document here. Keys match by exact case, so `Name` does not stand in
    // for `name`. For an array, the length reported is the index of the first required value that
    // is absent, not the number of values given: the row with ten values says 24, because indexes
    // 10 to 23 have defaults and `created_at` at index 24 has none. With two values it stops at
    // index 2, `minecraft_version`.
    const Case cases[] = {
        {"{}", "missing field `id` at line 1 column 2"},
        {R"({"id":"a","minecraft_version":"1","loader":"vanilla"})",
         "missing field `name` at line 1 column 53"},
        {R"({"id":"a","Name":"A","minecraft_version":"1","loader":"vanilla","created_at":"2024-01-01T00:00:00Z"})",
         "missing field `name` at line 1 column 100"},
        {R"({"id":"a","name":"A","minecraft_version":"1","loader":"vanilla"})",
         "missing field `created_at` at line 1 column 64"},
        {"[]", "invalid length 0, expected struct Instance with 43 elements at line 1 column 2"},
        {R"(["a","A"])",
         "invalid length 2, expected struct Instance with 43 elements at line 1 column 9"},
        {R"(["a","A","1","forge",{"channel":"stable"},null,null,null,null,[]])",
         "invalid length 24, expected struct Instance with 43 elements at line 1 column 65"},
        {"5", "invalid type: integer `5`, expected struct Instance at line 1 column 1"},
        {"null", "invalid type: null, expected struct Instance at line 1 column 4"},
        {"", "EOF while parsing a value at line 1 column 0",
         "unparsable: EOF while parsing a value at line 1 column 0"},
        {R"({"id":"a")", "EOF while parsing an object at line 1 column 9",
         "unparsable: EOF while parsing an object at line 1 column 9"},
    };
    testing::check_cases<Instance>(cases);
}

TEST(InstanceJson, ValueRules) {
    // Each input is one member that with() appends to the minimal record. Null is accepted for
    // optional fields such as `notes`, but not for those that merely have a default, such as
    // `show_news` or `tags`. Number limits are tried on both sides: 4294967295 fits a u32 and
    // 4294967296 does not. Unknown keys are skipped whatever they hold.
    const Case cases[] = {
        {R"("notes":null)", "ok"},
        {R"("show_news":null)", "invalid type: null, expected a boolean at line 1 column 127"},
        {R"("tags":null)", "invalid type: null, expected a sequence at line 1 column 122"},
        {R"("integrations":null)", "invalid type: null, expected a map at line 1 column 130"},
        {R"("pack":null)",
         "invalid type: null, expected internally tagged enum PackSource at line 1 column 122"},
        {R"("pack":"none")",
         "invalid type: string \"none\", expected internally tagged enum PackSource at line 1 "
         "column 124"},
        {R"("loader_version":null)",
         "invalid type: null, expected adjacently tagged enum LoaderVersion at line 1 column 132"},
        {R"("auto_join":null,"share":null,"icon":null)", "ok"},
        {R"("max_memory_mb":4096.0)",
         "invalid type: floating point `4096.0`, expected u32 at line 1 column 133"},
        {R"("max_memory_mb":-1)", "invalid value: integer `-1`, expected u32 at line 1 column 129"},
        {R"("max_memory_mb":4294967296)",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 137"},
        {R"("max_memory_mb":4294967295)", "ok"},
        {R"("playtime_seconds":-5)",
         "invalid value: integer `-5`, expected u64 at line 1 column 132"},
        {R"("playtime_seconds":18446744073709551615)", "ok"},
        {R"("playtime_seconds":null)", "invalid type: null, expected u64 at line 1 column 134"},
        {R"("resolution":[854,480,1])", "trailing characters at line 1 column 134",
         "invalid length 3, expected fewer elements in array"},
        {R"("resolution":[70000,480])",
         "invalid value: integer `70000`, expected u16 at line 1 column 130"},
        {R"("resolution":[1920])",
         "invalid length 1, expected a tuple of size 2 at line 1 column 130"},
        {R"("resolution":[])", "invalid length 0, expected a tuple of size 2 at line 1 column 126"},
        {R"("resolution":"1920x1080")",
         "invalid type: string \"1920x1080\", expected a tuple of size 2 at line 1 column 135"},
        {R"("extra_jvm_args":["-Xmx2G",2])",
         "invalid type: integer `2`, expected a string at line 1 column 139"},
        {R"("schematic_folders":{"nbt":true})",
         "invalid type: boolean `true`, expected a string at line 1 column 142"},
        {R"("created_at":"2024-03-05")", "duplicate field `created_at` at line 1 column 123",
         "premature end of input"},
        {R"("last_played":"yesterday")", "input contains invalid characters at line 1 column 136"},
        {R"("last_played":1709647629)",
         "invalid type: integer `1709647629`, expected an RFC 3339 formatted date and time string "
         "at line 1 column 135"},
        {R"("future":{"nested":[{"deep":{}}]},"more":[[[]]])", "ok"},
        {R"("loader":"Forge")", "duplicate field `loader` at line 1 column 119",
         "unknown variant `Forge`, expected one of `vanilla`, `neo_forge`, `forge`, `fabric`, "
         "`quilt`"},
    };
    for (const auto& c : cases) {
        std::string input = with(c.input);
        auto t = deserialize_Instance(input);
        EXPECT_EQ(t ? std::string("ok") : t.error().to_string(), c.text) << "text: " << input;
        auto v = json::parse_value(input);
        // Even the rows with a repeated key are well-formed JSON, so parsing to a value must
        // succeed; the faults only show when the record is built from it. A failure here ends the
        // whole test, since `*v` is needed next.
        ASSERT_TRUE(v);
        auto a = deserialize_Instance_arg(*v);
        // The value route has no positions, so by default its message is the text one with the
        // position removed. A row has a third string where the routes differ. A second `loader` is
        // refused by the text reader at the key, column 119, while the parsed value keeps the
        // later entry and the fault is then `Forge` itself. Likewise a third number in
        // `resolution` is trailing text to one route and a wrong length to the other.
        std::string want = c.value ? c.value : testing::without_position(c.text);
        EXPECT_EQ(a ? std::string("ok") : a.error().to_string(), want) << "value: " << input;
    }
}

TEST(InstanceJson, RepeatedKeysAndMapEntries) {
    // A null still counts as the key having been given, so the second `notes` is a duplicate. It
    // is reported at column 21, where that key ends, before the missing `id` is looked for.
    auto dup = deserialize_Instance(R"({"notes":null,"notes":"x"})");
    ASSERT_FALSE(dup);
    EXPECT_EQ(dup.error().to_string(), "duplicate field `notes` at line 1 column 21");
    // Inside a map a repeated key is no error: the last value wins, so `b` goes from true to
    // false. The entries are written sorted by key, hence `a` before `b` and `nbt` before `schem`.
    auto r = deserialize_Instance(with(
        R"("integrations":{"b":true,"a":false,"b":false},"schematic_folders":{"schem":"s","nbt":"n"})"));
    ASSERT_TRUE(r);
    std::string compact = serialize_Instance(*r);
    EXPECT_NE(
        compact.find(
            R"("integrations":{"a":false,"b":false},"schematic_folders":{"nbt":"n","schem":"s"})"),
        std::string::npos);
}

TEST(InstanceJson, TrailingText) {
    EXPECT_TRUE(deserialize_Instance(std::string(kMinimal) + " \n\t\r"));
    auto r = deserialize_Instance(std::string(kMinimal) + "\n x");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().to_string(), "trailing characters at line 2 column 2");
}

TEST(InstanceJson, DatesAreHeldInUtc) {
    // Offsets are applied and then dropped, so 14:07:09 at -05:30 becomes 19:37:09Z. The fraction
    // is written with no digits, or three, six or nine, whichever is the fewest that loses
    // nothing: .1 becomes .100, .1234 becomes .123400, and .000 disappears. A space in place of
    // the `T` is accepted on reading.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05T12:00:00+02:00", "2024-03-05T10:00:00Z"},
        {"2024-03-05T14:07:09.1Z", "2024-03-05T14:07:09.100Z"},
        {"2024-03-05T14:07:09.1234Z", "2024-03-05T14:07:09.123400Z"},
        {"2024-03-05T14:07:09.000000100Z", "2024-03-05T14:07:09.000000100Z"},
        {"2024-03-05T14:07:09.000Z", "2024-03-05T14:07:09Z"},
        {"2024-03-05 14:07:09-05:30", "2024-03-05T19:37:09Z"},
    };
    for (auto [given, written] : cases) {
        auto r = deserialize_Instance(with(std::string(R"("last_played":")") + given + "\""));
        ASSERT_TRUE(r) << given << ": " << r.error().to_string();
        EXPECT_NE(serialize_Instance(*r).find(std::string(R"("last_played":")") + written + "\""),
                  std::string::npos)
            << given;
    }
}

TEST(InstanceArg, FaultsAreFoundInByteOrderOfTheKeys) {
    auto arg = [](std::string_view text) {
        auto v = json::parse_value(text);
        EXPECT_TRUE(v);
        auto r = deserialize_Instance_arg(*v);
        return r ? std::string("ok") : r.error().to_string();
    };
    // `pinned` comes first in the text, yet the fault in `featured` is the one reported, because
    // the parsed value is walked in key order and not in the order written.
    EXPECT_EQ(arg(R"({"pinned":"yes","featured":"no"})"),
              "invalid type: string \"no\", expected a boolean");
    // A faulty value is reported before a missing key.
    EXPECT_EQ(arg(R"({"tags":5})"), "invalid type: integer `5`, expected a sequence");
    // Both values are acceptable, so the check for missing keys is reached, and it names `id`, the
    // first required one.
    EXPECT_EQ(arg(R"({"optional_mods":[],"unsup_flavors":null})"), "missing field `id`");
}

TEST(InstanceArg, ArrayForm) {
    // id .. created_at: 25 values; the rest take their defaults.
    std::string values25 =
        R"(["a","A","1.20.1","quilt",{"channel":"unstable"},2048,512,"/usr/bin/java","custom",["-Xss2m"],)"
        R"([800,600],"pre","post",{"kind":"packwiz","url":"u","unsup":true},true,true,"builtin:box",)"
        R"("b","l",false,"n","p",false,false,"2024-01-01T00:00:00Z")";
    // The closing bracket is left off the string so that the longer arrays below can be built by
    // appending to it.
    auto v25 = json::parse_value(values25 + "]");
    ASSERT_TRUE(v25);
    auto r = deserialize_Instance_arg(*v25);
    ASSERT_TRUE(r) << r.error().to_string();
    // Values are matched to fields by position alone. `modpack_locked`, index 19, takes the false
    // given in place of its default of true, while `global_files_enabled`, index 39, lies past the
    // end of the array and keeps its default.
    EXPECT_EQ(r->resolution, std::make_pair(std::uint16_t{800}, std::uint16_t{600}));
    EXPECT_FALSE(r->modpack_locked);
    EXPECT_TRUE(r->global_files_enabled);
    EXPECT_TRUE(json::read_text<Instance>(values25 + "]"));

    // The last comma is the one before the date, so cutting there removes just `created_at` and
    // leaves 24 values, one short of the last required field.
    auto v24 = json::parse_value(values25.substr(0, values25.rfind(',')) + "]");
    ASSERT_TRUE(v24);
    EXPECT_EQ(deserialize_Instance_arg(*v24).error().to_string(),
              "invalid length 24, expected struct Instance with 43 elements");

    // All 43 values, then one more.
    std::string values43 =
        values25 +
        R"(,null,0,null,[],null,null,null,null,[],null,null,null,null,false,true,null,{},{})";
    auto v43 = json::parse_value(values43 + "]");
    ASSERT_TRUE(v43);
    EXPECT_TRUE(deserialize_Instance_arg(*v43));
    auto v44 = json::parse_value(values43 + ",1]");
    ASSERT_TRUE(v44);
    EXPECT_EQ(deserialize_Instance_arg(*v44).error().to_string(),
              "invalid length 44, expected fewer elements in array");
    // The text reader stops after the 43rd value and finds more where the array should close, so
    // it speaks of trailing characters. The value route knows the array's size and reports 44.
    auto t44 = deserialize_Instance(values43 + ",1]");
    ASSERT_FALSE(t44);
    EXPECT_EQ(testing::without_position(t44.error().to_string()), "trailing characters");
}

TEST(InstanceJson, EveryFieldRoundTripsInBothLayouts) {
    Instance full;
    full.id = "my-pack";
    // Covers the characters a JSON string must escape, quote, backslash and a control character,
    // beside a non-ASCII letter that is written as it is.
    full.name = "My \"Pack\" \\ é \x01";
    full.minecraft_version = "1.20.1";
    full.loader = LoaderKind::NeoForge;
    full.loader_version = LoaderVersion::exact("47.1.3");
    full.max_memory_mb = 8192;
    // Zero must stay distinct from null, which is what an absent limit is written as.
    full.min_memory_mb = 0;
    full.java_path = "/usr/lib/jvm/java-17/bin/java";
    full.java_policy = "auto";
    full.extra_jvm_args = {"-XX:+UseG1GC", "-Dx=y"};
    // The two ends of the u16 range; 70000 is refused in ValueRules.
    full.resolution = std::make_pair(std::uint16_t{65535}, std::uint16_t{0});
    full.pre_launch_command = "echo pre";
    full.post_exit_command = "echo post";
    full.pack.value = PackSource::Modrinth{std::nullopt, "AbCd"};
    full.featured = true;
    full.pinned = true;
    full.icon = "builtin:box";
    full.modpack_locked = false;
    full.show_news = false;
    // Seconds since the Unix epoch, then nanoseconds: 1709647629 is 2024-03-05T14:07:09Z, and the
    // nanoseconds need all nine digits to survive.
    full.created_at = {1709647629, 123456789};
    full.last_played = json::UtcInstant{1709647629, 0};
    full.playtime_seconds = UINT64_MAX;
    full.tags = {"a", ""};
    // An empty list is a different value from no list: it must be written as [] and not as null,
    // or reading it back would give an unequal record.
    full.optional_mods = std::vector<std::string>{};
    full.unsup_flavors = std::vector<std::string>{"shaders"};
    full.pinned_settings = {"max_memory"};
    full.auto_join = QuickPlay{QuickPlay::World{"New World"}};
    PackShare share;
    share.repo_owner = "o";
    share.repo_name = "n";
    share.repo_url = "u";
    share.pack_url = "p";
    share.config_id = "c";
    share.created_at = {0, 1000};
    share.params.news = SharedNews{"t", "b"};
    full.share = share;
    full.shared_origin = true;
    full.global_files_enabled = false;
    full.global_files_profile = "default";
    full.integrations = {{"createmod_schematics", true}, {"abfielder_schematics", false}};
    full.schematic_folders = {{"nbt", "schematics"}};

    // Within each layout the record goes to text and back, and the result must be equal and write
    // the same text again. The text is also read by the value route.
    for (auto layout : {json::Layout::Pretty, json::Layout::Compact}) {
        std::string text = json::to_text(full, layout);
        auto back = deserialize_Instance(text);
        ASSERT_TRUE(back) << back.error().to_string();
        EXPECT_EQ(*back, full);
        EXPECT_EQ(json::to_text(*back, layout), text);
        auto value = json::parse_value(text);
        ASSERT_TRUE(value);
        auto arg = deserialize_Instance_arg(*value);
        ASSERT_TRUE(arg) << arg.error().to_string();
        EXPECT_EQ(*arg, full);
    }
    // A round trip would still pass if reader and writer agreed on a wrong form, so some of the
    // written text is compared literally. An absent `project_id` inside the pack is written as
    // null, not left out.
    std::string compact = serialize_Instance(full);
    EXPECT_NE(compact.find(R"("optional_mods":[],)"), std::string::npos);
    EXPECT_NE(compact.find(R"("pack":{"kind":"modrinth","project_id":null,"version_id":"AbCd"})"),
              std::string::npos);
    EXPECT_NE(compact.find(R"("created_at":"2024-03-05T14:07:09.123456789Z")"), std::string::npos);
    EXPECT_NE(compact.find(R"("name":"My \"Pack\" \\ é \u0001")"), std::string::npos);
}

}  // namespace
}  // namespace vexora
