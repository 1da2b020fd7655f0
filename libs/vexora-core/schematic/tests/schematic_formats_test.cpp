// Format names, the web-source table, mod detection and the support status of an instance.
#include "vexora-core/schematic/schematic_formats.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

// Builds a content row with just the fields that detection looks at. Rows are enabled by default
// because a disabled one is not detected at all.
InstalledContent row(std::string filename, std::string name = "",
                     std::optional<std::string> project_id = {}, bool enabled = true) {
    InstalledContent r;
    r.filename = std::move(filename);
    r.name = std::move(name);
    r.project_id = std::move(project_id);
    r.enabled = enabled;
    return r;
}

TEST(SchematicNames, ExtensionAndStem) {
    struct Case {
        const char* name;
        std::optional<std::string> extension;
        const char* stem;
    };
    // The last dot decides, so "old.house.schem" keeps "old.house". A name whose only dot comes
    // first has no extension and stays whole, while "x." has none but still loses its dot. For
    // "..Litematic" the second dot splits, which leaves "." as the stem.
    const Case cases[] = {
        {"House.NBT", "nbt", "House"},  {"old.house.schem", "schem", "old.house"},
        {".nbt", std::nullopt, ".nbt"}, {"blueprint", std::nullopt, "blueprint"},
        {"x.", std::nullopt, "x"},      {"..Litematic", "litematic", "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(schematic_extension(c.name), c.extension) << c.name;
        EXPECT_EQ(schematic_stem(c.name), c.stem) << c.name;
    }
}

TEST(SchematicSources, NativeFormatsAndFirstConvertible) {
    EXPECT_EQ(provider_native_formats("abfielder"),
              (std::vector<std::string>{"litematic", "schem", "mcstructure"}));
    // "CreateMod" is the label and not the id, so the lookup finds nothing and gives an empty
    // list, not an error.
    EXPECT_TRUE(provider_native_formats("CreateMod").empty());
    EXPECT_TRUE(provider_serves_format("minecraft-schematics", "schematic"));
    EXPECT_FALSE(provider_serves_format("createmod", "schem"));
    EXPECT_FALSE(provider_serves_format("nobody", "nbt"));
    // The order of the list decides among the convertible formats: mcstructure is passed over and
    // schem wins because it stands before nbt.
    EXPECT_EQ(first_convertible_format({"mcstructure", "schem", "nbt"}), "schem");
    EXPECT_EQ(first_convertible_format({"mcstructure"}), std::nullopt);
}

TEST(SchematicMods, DetectionRules) {
    struct Case {
        InstalledContent row;
        SchematicModDetection want;
    };
    // The flags stand for create, litematica and worldedit, in that order. A disabled row sets
    // none. A file name with "creative" in it does not count as create, even when it starts with
    // "create-", but a known project id still does, as the addon row shows. Schematica sets the
    // litematica flag.
    const Case cases[] = {
        {row("create-1.20.1-0.5.1.jar", "", {}, false), {}},
        {row("create-1.20.1-0.5.1.jar"), {true, false, false}},
        {row("creativecore-2.0.jar"), {}},
        {row("create-creative-tab.jar"), {}},
        {row("addon.jar", "creative addon", "328085"), {true, false, false}},
        {row("x.jar", "X", "1u6JkXh5"), {false, false, true}},
        {row("WorldEditCUI.jar"), {false, false, true}},
        {row("Schematica-1.12.jar"), {false, true, false}},
        {row("a.jar", "A", "bepr0arc"), {}},  // ids are exact
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detect_schematic_mods({c.row}), c.want) << c.row.filename << " " << c.row.name;
    }
    // The title is part of the search text.
    InstalledContent titled = row("a.jar");
    titled.title = "Litematica";
    EXPECT_TRUE(detect_schematic_mods({titled}).litematica);
}

// Reduces a status to its provider ids, because their order is part of the result.
std::vector<std::string> order(const SchematicsStatus& status) {
    std::vector<std::string> ids;
    for (const auto& p : status.providers) ids.push_back(p.id);
    return ids;
}

TEST(SchematicSupport, NoContent) {
    // The first argument holds the instance's integration switches, the second its installed
    // content. With both empty, every provider is listed but switched off.
    const SchematicsStatus status = schematic_support_status({}, {});
    EXPECT_FALSE(status.enabled);
    EXPECT_EQ(order(status),
              (std::vector<std::string>{"abfielder", "minecraft-schematics", "createmod"}));
    for (const auto& p : status.providers) {
        EXPECT_FALSE(p.enabled);
        EXPECT_FALSE(p.detected);
        // mcstructure is missing because it is only offered once Litematica is detected.
        EXPECT_EQ(p.formats, (std::vector<std::string>{"nbt", "litematic", "schem", "schematic"}));
        EXPECT_EQ(p.recommended_format, std::nullopt);
    }
    EXPECT_EQ(status.providers[2].label, "CreateMod");
    // A present key decides, whatever the detection says.
    EXPECT_TRUE(schematic_support_status({{"minecraft_schematics", true}}, {}).enabled);
}

TEST(SchematicSupport, CreateAloneAndWithWorldEdit) {
    const auto create = row("create-1.20.1-0.5.1.jar");
    const SchematicsStatus alone = schematic_support_status({}, {create});
    // A detected create moves createmod to the front; the other two keep their order.
    EXPECT_EQ(order(alone),
              (std::vector<std::string>{"createmod", "abfielder", "minecraft-schematics"}));
    // No switch is given, so detection alone turns the integration on.
    EXPECT_TRUE(alone.enabled);
    EXPECT_EQ(alone.providers[0].recommended_format, "nbt");

    const SchematicsStatus both = schematic_support_status({}, {create, row("worldedit.jar")});
    // With two mods detected there is no single best format, so the recommendation is left out.
    EXPECT_EQ(both.providers[0].recommended_format, std::nullopt);

    // Explicit switches beat detection. The provider still reports the mod as detected, so the two
    // flags can disagree.
    const SchematicsStatus off = schematic_support_status({{"createmod_schematics", false},
                                                           {"abfielder_schematics", false},
                                                           {"minecraft_schematics", false}},
                                                          {create});
    EXPECT_FALSE(off.providers[0].enabled);
    EXPECT_TRUE(off.providers[0].detected);
    EXPECT_FALSE(off.enabled);

    const SchematicsStatus litematica = schematic_support_status({}, {row("litematica.jar")});
    // The extra format is appended at the end, which keeps the order of the common four.
    EXPECT_EQ(litematica.providers[0].formats.back(), "mcstructure");
    // Pins the key order of the JSON and that a missing recommendation is written as null, not
    // left out. Only the start is compared, up to the end of the first provider.
    const std::string text = serialize_SchematicsStatus(schematic_support_status({}, {}));
    EXPECT_TRUE(text.starts_with(
        R"({"enabled":false,"create_detected":false,"litematica_detected":false,"worldedit_detected":false,)"
        R"("mode":"providers","providers":[{"id":"abfielder","label":"Abfielder","enabled":false,)"
        R"("detected":false,"formats":["nbt","litematic","schem","schematic"],)"
        R"("native_formats":["litematic","schem","mcstructure"],"recommended_format":null})"))
        << text;
}

}  // namespace
}  // namespace vexora
