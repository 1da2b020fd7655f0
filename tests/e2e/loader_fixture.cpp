/*
 * Builds in memory what a fake loader service hands out, and beside it the results a launch from
 * it should leave. Each maker fills a `served` map from URL path to body and keeps the same paths,
 * arguments and bytes in other fields, so a test can compare without working them out again.
 * Addresses inside the JSON carry the base address, while the map keys do not. The Forge side is
 * built from the inside out: library and data bytes first, then the two JSON documents that state
 * their digests, then the installer jar, then that jar's own SHA-1. The expected trail repeats the
 * processor arguments by hand, so a change to one needs the same change in the other.
 */
#include "loader_fixture.hpp"

#include <fmt/format.h>

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"

namespace e2e {

namespace {

using Json = nlohmann::ordered_json;
using test_kit::sha1_hex;
using test_kit::zip;

// A jar with one entry standing for its classes.
std::string small_jar(const std::string& entry, const std::string& text) {
    // The text is stored as it is, even under a .class name, so such a jar has a digest and a
    // place on the class path but no class that Java could load.
    return zip({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"}, {entry, text}});
}

// Writes one trail line: {"a", "b"} gives "a", a tab, "b" and a newline. The words must hold no
// tab or newline themselves, as a reader splits the trail on both.
std::string tab_line(std::initializer_list<std::string> words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : "\t") + word;
    return line + "\n";
}

// One value of the install profile's `data` object, which gives each variable a client and a
// server form.
Json data_entry(std::string client, std::string server) {
    return Json{{"client", std::move(client)}, {"server", std::move(server)}};
}

}  // namespace

// Fills `served` with the loader profile, the two version lists and the library jars. `main_class`
// goes into the profile unchanged, so the launched program is the caller's choice.
FabricFixture make_fabric_fixture(std::string_view base, const std::string& main_class) {
    FabricFixture f;
    const std::string b(base);
    const std::string api = "/fabric/v2";
    const std::string maven = "/fabric/maven/";
    f.meta_base = b + "/fabric";
    f.profile_id = "fabric-loader-0.16.14-1.20.1";
    f.profile_path = api + "/versions/loader/1.20.1/0.16.14/profile/json";

    Json libraries = Json::array();
    auto library = [&](const std::string& name, const std::string& path, std::string bytes,
                       bool digests) {
        // The url is the root of the Maven repository and not the file. The path has to follow
        // from the name: net.fabricmc:intermediary:1.20.1 becomes
        // net/fabricmc/intermediary/1.20.1/intermediary-1.20.1.jar, so `name` and `path` must
        // agree.
        Json entry = {{"name", name}, {"url", b + maven}};
        // The service states digests beside the name; a launcher may ignore them.
        if (digests) {
            // Digest and size are taken here because `bytes` is moved into `served` at the end of
            // the lambda.
            entry["sha1"] = sha1_hex(bytes);
            entry["size"] = bytes.size();
        }
        libraries.push_back(entry);
        // `libraries` and `library_paths` grow together, so the same index in both names one
        // library: where it is stored and where it comes from.
        f.libraries.push_back("libraries/" + path);
        f.library_paths.push_back(maven + path);
        f.served[maven + path] = std::move(bytes);
    };
    // One library comes without digests and the next with them, so both shapes of entry occur in a
    // single profile.
    library("net.fabricmc:intermediary:1.20.1",
            "net/fabricmc/intermediary/1.20.1/intermediary-1.20.1.jar",
            small_jar("net/minecraft/Intermediary.class", "mappings of 1.20.1"), false);
    library("net.fabricmc:fabric-loader:0.16.14",
            "net/fabricmc/fabric-loader/0.16.14/fabric-loader-0.16.14.jar",
            small_jar("net/fabricmc/loader/Loader.class", "loader 0.16.14"), true);

    // Spaces inside an argument, as the service sends it.
    f.jvm = {"-DFabricMcEmu= net.minecraft.client.main.Main "};
    // Built after the library calls, since `libraries` is copied in here. The id is the service's
    // own, fabric-loader-0.16.14-1.20.1, and differs from the fixture's `version_id`, which lets a
    // test see under which of the two the profile is stored.
    const Json profile = {
        {"id", f.profile_id},
        {"inheritsFrom", kLoaderGameVersion},
        // The service's own time form, without a colon in the offset.
        {"releaseTime", "2025-05-02T11:37:21+0000"},
        {"time", "2025-05-02T11:37:21+0000"},
        {"type", "release"},
        {"mainClass", main_class},
        {"arguments",
         {{"game", Json::array()}, {"jvm", Json::array({f.jvm[0], "-Dfixture.cp=${classpath}"})}}},
        {"libraries", libraries},
    };
    f.served[f.profile_path] = profile.dump();
    // The game list and the loader list below serve a lookup of versions. A launch that names both
    // versions exactly is expected to request the profile alone.
    f.served[api + "/versions/game"] =
        Json::array({Json{{"version", "1.20.2"}, {"stable", true}},
                     Json{{"version", kLoaderGameVersion}, {"stable", true}}})
            .dump();
    f.served[api + "/versions/loader/1.20.1"] =
        Json::array({Json{{"loader",
                           {{"separator", "."},
                            {"build", 14},
                            {"maven", "net.fabricmc:fabric-loader:0.16.14"},
                            {"version", "0.16.14"},
                            {"stable", true}}},
                          {"intermediary",
                           {{"maven", "net.fabricmc:intermediary:1.20.1"},
                            {"version", "1.20.1"},
                            {"stable", true}}}}})
            .dump();
    return f;
}

// Builds the repository of one flavour. The trail path is written into the install profile as a
// variable, so the finished installer jar is tied to that file, and two fixtures given the same
// path append to the same trail.
ForgeFixture make_forge_fixture(std::string_view base, ForgeFlavour flavour,
                                const ProcessorJars& jars, const std::filesystem::path& trail) {
    ForgeFixture f;
    f.flavour = flavour;
    f.trail = trail;
    const bool neo = flavour == ForgeFlavour::NeoForge;
    f.loader = neo ? "neoforge" : "forge";
    f.name = neo ? "NeoForge" : "Forge";
    const std::string number = neo ? "47.1.100" : "47.2.0";
    // For NeoForge this gives 1.20.1-47.1.100, and the version id below becomes
    // neoforge-1.20.1-47.1.100.
    f.loader_version = std::string(kLoaderGameVersion) + "-" + number;
    f.version_id = f.loader + "-" + f.loader_version;
    // 1.20.1 is the one game version whose NeoForge is the artifact "forge".
    const std::string group = neo ? "net.neoforged" : "net.minecraftforge";
    // The group with slashes for dots, as Maven paths need it. It must change together with
    // `group`.
    const std::string group_dir = neo ? "net/neoforged" : "net/minecraftforge";
    f.service = neo ? "neoforge_maven" : "forge_maven";
    // Each loader's own list, as its profiles give it.
    const std::string ignore_list =
        neo ? "client-extra,${version_name}.jar"
            : "bootstraplauncher,securejarhandler,asm-commons,asm-util,asm-analysis,asm-tree,asm,"
              "JarJarFileSystems,client-extra,fmlcore,javafmllanguage,lowcodelanguage,"
              "mclanguage,forge-,${version_name}.jar";
    const std::string b(base);
    const std::string& v = f.loader_version;
    const std::string game = kLoaderGameVersion;
    // The version of the game's srg and extra artifacts, 1.20.1-20230612.114412.
    const std::string mcp = game + "-" + f.mcp_version;
    f.repository = neo ? "/neoforged/releases" : "/forge/maven";
    f.maven_base = b + f.repository;
    // The id the version JSON gives itself, such as 1.20.1-forge-47.1.100. It differs from
    // `version_id` on purpose of comparison: the stored JSON is expected to carry the latter.
    f.profile_id = game + "-forge-" + number;
    // Relative with no leading slash, so the same string serves below the repository's URL path
    // and below the libraries folder.
    const std::string forge_dir = group_dir + "/forge/" + v + "/";
    f.metadata_path = f.repository + "/" + group_dir + "/forge/maven-metadata.xml";
    f.installer_path = f.repository + "/" + forge_dir + "forge-" + v + "-installer.jar";
    f.sha1_path = f.installer_path + ".sha1";
    f.universal = forge_dir + "forge-" + v + "-universal.jar";
    f.patched_client = forge_dir + "forge-" + v + "-client.jar";
    // Must be the Maven path of the coordinate [net.minecraft:client:...:srg] used in the profile:
    // the classifier after the last colon becomes the ending -srg.jar. The extra jar follows the
    // same rule.
    f.srg = "net/minecraft/client/" + mcp + "/client-" + mcp + "-srg.jar";
    f.extra = "net/minecraft/client/" + mcp + "/client-" + mcp + "-extra.jar";

    // The data files the processors turn into the game's files.
    const std::string mappings = small_jar("mappings.txt", "the client's mappings");
    const std::string binpatch = small_jar("patches.bin", "the client's patches");
    const std::string universal = small_jar(group_dir + "/fml/Universal.class", v);
    // The processors only copy files, so the expected results are known beforehand: the patched
    // client has the bytes of the patches, and the srg and extra jars both have those of the
    // mappings.
    f.placed = {{f.universal, universal},
                {f.patched_client, binpatch},
                {f.srg, mappings},
                {f.extra, mappings}};

    // A profile library: downloaded from the repository, or carried in the installer (no url).
    std::vector<test_kit::ZipEntry> carried;
    // Returns the JSON entry and also records the library as placed, and as either carried or
    // served. It has to run before the installer jar is zipped, or a carried library would be
    // missing from it.
    auto library = [&](const std::string& name, const std::string& path, const std::string& bytes,
                       bool in_installer) {
        f.placed[path] = bytes;
        if (in_installer) {
            carried.push_back({"maven/" + path, bytes});
        } else {
            f.served[f.repository + "/" + path] = bytes;
            f.processor_jar_paths.push_back(f.repository + "/" + path);
        }
        // Digest and size are stated for carried libraries too; the empty url alone marks those as
        // having no download.
        return Json{{"name", name},
                    {"downloads",
                     {{"artifact",
                       {{"path", path},
                        {"url", in_installer ? "" : f.maven_base + "/" + path},
                        {"sha1", sha1_hex(bytes)},
                        {"size", bytes.size()}}}}}};
    };
    const std::string steps = "net.fixture.installer:steps:1.0";
    const std::string splitter = "net.fixture.installer:splitter:1.0";
    const std::string patcher = "net.fixture.installer:patcher:1.0";
    // The calls run in the order written, as a braced list guarantees. The universal and patcher
    // jars travel in the installer while steps and splitter are downloaded, so the run fetches two
    // files.
    const Json profile_libraries = Json::array({
        library(group + ":forge:" + v + ":universal", f.universal, universal, true),
        library(steps, "net/fixture/installer/steps/1.0/steps-1.0.jar", jars.steps, false),
        library(splitter, "net/fixture/installer/splitter/1.0/splitter-1.0.jar", jars.splitter,
                false),
        library(patcher, "net/fixture/installer/patcher/1.0/patcher-1.0.jar", jars.patcher, true),
    });
    // Only the processors meant for the client, in running order. The patcher's second,
    // server-only entry in the profile is left out.
    f.processors = {splitter, patcher};

    // Quotes mark a literal value in an install profile. Below, square brackets mark an artifact
    // that resolves to its path in the libraries folder, and a leading slash marks an entry of the
    // installer jar.
    const std::string quoted_trail = "'" + trail.string() + "'";
    const Json data = {
        {"MAPPINGS", data_entry("/data/client.txt", "/data/server.txt")},
        {"BINPATCH", data_entry("/data/client.lzma", "/data/server.lzma")},
        {"MC_SRG", data_entry("[net.minecraft:client:" + mcp + ":srg]",
                              "[net.minecraft:server:" + mcp + ":srg]")},
        {"MC_EXTRA", data_entry("[net.minecraft:client:" + mcp + ":extra]",
                                "[net.minecraft:server:" + mcp + ":extra]")},
        {"PATCHED", data_entry("[" + group + ":forge:" + v + ":client]",
                               "[" + group + ":forge:" + v + ":server]")},
        {"MC_SRG_SHA", data_entry("'" + sha1_hex(mappings) + "'", "''")},
        {"PATCHED_SHA", data_entry("'" + sha1_hex(binpatch) + "'", "''")},
        {"TRAIL", data_entry(quoted_trail, quoted_trail)},
        // The fixed variable of that name wins over the profile's.
        {"SIDE", data_entry("'server'", "'server'")},
    };
    // The first processor names no sides and so runs on each; the third is for the server and must
    // leave no line in the trail. {ROOT} has no entry in `data` and is expected to reach the
    // program unchanged. Outputs pair a file with its SHA-1, given once through a variable and
    // once as a quoted literal.
    const Json processors = Json::array({
        {{"jar", splitter},
         {"classpath", Json::array({steps})},
         {"args",
          Json::array({"--task",      "SPLIT_MAPPINGS",  "--trail",     "{TRAIL}",
                       "--side",      "{SIDE}",          "--game",      "{MINECRAFT_VERSION}",
                       "--client",    "{MINECRAFT_JAR}", "--installer", "{INSTALLER}",
                       "--libraries", "{LIBRARY_DIR}",   "--unknown",   "{ROOT}",
                       "--copy",      "{MAPPINGS}",      "{MC_SRG}",    "--copy",
                       "{MAPPINGS}",  "{MC_EXTRA}"})},
         {"outputs",
          {{"{MC_SRG}", "{MC_SRG_SHA}"}, {"{MC_EXTRA}", "'" + sha1_hex(mappings) + "'"}}}},
        {{"sides", Json::array({"client"})},
         {"jar", patcher},
         {"classpath", Json::array({steps})},
         {"args", Json::array({"--task", "PATCH", "--trail", "{TRAIL}", "--srg",
                               "[net.minecraft:client:" + mcp + ":srg]", "--copy", "{BINPATCH}",
                               "{PATCHED}"})},
         {"outputs", {{"{PATCHED}", "{PATCHED_SHA}"}}}},
        {{"sides", Json::array({"server"})},
         {"jar", patcher},
         {"classpath", Json::array({steps})},
         {"args", Json::array({"--task", "SERVER_ONLY", "--trail", "{TRAIL}"})}},
    });
    // The `json` value points at the version.json entry added to the jar below, so the two names
    // must match.
    const Json profile = {
        {"profile", f.name},
        {"version", f.profile_id},
        {"icon", "data:image/png;base64,"},
        {"json", "/version.json"},
        {"logo", "/big_logo.png"},
        {"minecraft", game},
        {"welcome", "Welcome to the simple " + f.name + " installer."},
        {"data", data},
        {"processors", processors},
        {"libraries", profile_libraries},
        {"serverJarPath", "{LIBRARY_DIR}/net/minecraft/server/{MINECRAFT_VERSION}/server.jar"},
    };

    // The loader's version JSON: the bootstrap, fetched at launch, and the universal jar, which
    // only the installer places.
    const std::string& bootstrap = jars.bootstrap;
    const std::string bootstrap_path = "net/fixture/loader/bootstrap/1.0/bootstrap-1.0.jar";
    f.served[f.repository + "/" + bootstrap_path] = bootstrap;
    f.library_paths = {f.repository + "/" + bootstrap_path};
    f.libraries = {"libraries/" + bootstrap_path, "libraries/" + f.universal};
    // Used both in the version JSON and as the expected arguments, so these hold no placeholders
    // that a launcher would fill in.
    f.game_args = {"--launchTarget",   "forgeclient", "--fml.forgeVersion", number,
                   "--fml.mcVersion",  game,          "--fml.forgeGroup",   group,
                   "--fml.mcpVersion", f.mcp_version};
    // The space before the version is deliberate test data: the property must reach the game as
    // one argument.
    const std::string loader_property = "-Dfixture.loader=" + f.loader + " " + v;
    std::string filled_list = ignore_list;
    // 15 is the length of ${version_name}, which occurs once in either list. For NeoForge the
    // result is client-extra,neoforge-1.20.1-47.1.100.jar. A list without the placeholder would
    // make `replace` throw, since `find` would return npos.
    filled_list.replace(filled_list.find("${version_name}"), 15, f.version_id);
    f.jvm = {loader_property, "-DignoreList=" + filled_list};
    // Its JVM arguments keep the unfilled ignoreList and add the class path property, which
    // `f.jvm` leaves out because its value depends on where the libraries are stored.
    const Json version = {
        {"id", f.profile_id},
        {"inheritsFrom", game},
        {"type", "release"},
        {"mainClass", kBootstrapClass},
        {"arguments",
         {{"game", f.game_args},
          {"jvm", Json::array({loader_property, "-DignoreList=" + ignore_list,
                               "-Dfixture.cp=${classpath}"})}}},
        {"libraries", Json::array({Json{{"name", "net.fixture.loader:bootstrap:1.0"},
                                        {"downloads",
                                         {{"artifact",
                                           {{"path", bootstrap_path},
                                            {"url", f.maven_base + "/" + bootstrap_path},
                                            {"sha1", sha1_hex(bootstrap)},
                                            {"size", bootstrap.size()}}}}}},
                                   Json{{"name", group + ":forge:" + v + ":universal"},
                                        {"downloads",
                                         {{"artifact",
                                           {{"path", f.universal},
                                            {"url", ""},
                                            {"sha1", sha1_hex(universal)},
                                            {"size", universal.size()}}}}}}})},
    };

    // These names are the client paths of MAPPINGS and BINPATCH in `data`, without the leading
    // slash.
    f.data_files = {{"data/client.txt", mappings}, {"data/client.lzma", binpatch}};
    std::vector<test_kit::ZipEntry> entries = {
        {"META-INF/MANIFEST.MF",
         "Manifest-Version: 1.0\nMain-Class: " + group + ".installer.SimpleInstaller\n"},
        {"install_profile.json", profile.dump(2)},
        {"version.json", version.dump(2)},
    };
    for (const auto& [name, bytes] : f.data_files) entries.push_back({name, bytes});
    entries.insert(entries.end(), carried.begin(), carried.end());
    // Everything inside the jar must be final by now, because the bytes made here are both served
    // and hashed. `installer_jar` keeps a copy to compare with the file a launcher stores.
    f.installer_jar = zip(entries);
    f.served[f.installer_path] = f.installer_jar;
    f.served[f.sha1_path] = sha1_hex(f.installer_jar) + "\n";
    // {0} is the loader version and {1} the group. The list also holds 1.20.1-47.1.99, so a lookup
    // has more than one version to choose from.
    f.served[f.metadata_path] = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata>\n  "
        "<groupId>{1}</groupId>\n"
        "  <artifactId>forge</artifactId>\n  <versioning>\n    <latest>{0}</latest>\n"
        "    <release>{0}</release>\n    <versions>\n      <version>1.20.1-47.1.99</version>\n"
        "      <version>{0}</version>\n    </versions>\n  </versioning>\n</metadata>\n",
        v, group);
    return f;
}

// Takes the first word of a trail line. Any name but "splitter" gives the patcher, so a third
// program needs its own case here.
std::string ForgeFixture::main_class(const std::string& name) {
    return name == "splitter" ? "net.fixture.installer.Splitter" : "net.fixture.installer.Patcher";
}

// Gives two lines, splitter then patcher, in the order the processors run. Paths are compared as
// text, so `paths` must be spelled exactly as the launcher passes them; a symbolic link left
// unresolved would already differ.
std::string ForgeFixture::expected_trail(const InstallerPaths& paths) const {
    const std::string libraries = paths.libraries.string();
    auto library = [&](const std::string& path) { return (paths.libraries / path).string(); };
    const std::string mappings = (paths.installer_dir / "data/client.txt").string();
    // The side is "client" although the profile's own SIDE says 'server', and {ROOT} stays as
    // written. The mappings appear twice because one file is copied to both the srg and the extra
    // jar.
    return tab_line({"splitter",
                     "--task",
                     "SPLIT_MAPPINGS",
                     "--trail",
                     trail.string(),
                     "--side",
                     "client",
                     "--game",
                     kLoaderGameVersion,
                     "--client",
                     paths.client_jar.string(),
                     "--installer",
                     (paths.installer_dir / "installer.jar").string(),
                     "--libraries",
                     libraries,
                     "--unknown",
                     "{ROOT}",
                     "--copy",
                     mappings,
                     library(srg),
                     "--copy",
                     mappings,
                     library(extra)}) +
           tab_line({"patcher", "--task", "PATCH", "--trail", trail.string(), "--srg", library(srg),
                     "--copy", (paths.installer_dir / "data/client.lzma").string(),
                     library(patched_client)});
}

}  // namespace e2e
