/*
 * Builds in memory a child game version that inherits from a parent, together with the bytes a
 * server has to answer and the files an install has to leave behind. make_version_fixture sends
 * its payloads through a Builder, which records them in the fixture's maps and lists and returns
 * the JSON objects that the version documents embed. The order of the steps matters: a document
 * carries the size and SHA-1 of what it refers to, so assets and libraries come first, then the
 * parent and child documents, and the manifest last.
 */
#include "version_fixture.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"

namespace e2e {

namespace {

using Json = nlohmann::ordered_json;
using test_kit::sha1_hex;
using test_kit::zip;

// The document form of a download: its address, size and SHA-1.
Json download(std::string_view base, const std::string& path, std::string_view bytes) {
    // Base and path are joined as they are, so the path must begin with a slash. Size and hash
    // come from the very bytes that will be served.
    return Json{
        {"url", std::string(base) + path}, {"size", bytes.size()}, {"sha1", sha1_hex(bytes)}};
}

// A rule list with one entry that allows the named system. Under Mojang's rules a list in which no
// entry matches means "not allowed", so os_rule("osx") shuts an item out on Linux.
Json os_rule(const char* os) {
    return Json::array({Json{{"action", "allow"}, {"os", {{"name", os}}}}});
}

// Text of the given length that differs from one seed to the next.
std::string filler(std::size_t seed, std::size_t length) {
    std::string out;
    out.reserve(length);
    // Unsigned 32-bit arithmetic wraps by definition, so a seed gives the same text on every
    // platform and the hashes stay stable between runs.
    std::uint32_t x = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    while (out.size() < length) {
        // The letter comes from the top byte, because the low bits of such a generator repeat
        // quickly. With seed 0, x goes from 1 to 1015568748, whose top byte is 60; 60 % 26 is 8,
        // so the text begins with "i".
        x = x * 1664525u + 1013904223u;
        out.push_back(static_cast<char>('a' + (x >> 24) % 26));
    }
    return out;
}

class Builder {
public:
    // The base address is copied, but the fixture is held by reference and has to outlive the
    // builder.
    Builder(std::string_view base, VersionFixture& f) : base_(base), f_(f) {}

    // Serves `bytes` at `path` and answers its download object.
    Json serve(const std::string& path, std::string bytes) {
        // The hash has to be taken before the bytes are moved into the map on the next line.
        Json d = download(base_, path, bytes);
        f_.served[path] = std::move(bytes);
        return d;
    }
    // Also a file the install places below shared/ through its batch.
    Json place(const std::string& path, std::string bytes, const std::string& installed) {
        // `path` is the address on the server and `installed` the place on disk. The bytes are
        // copied here because serve() takes them over afterwards. A second call for the same path
        // would list it twice in the batch.
        f_.installed[installed] = bytes;
        f_.batch.push_back(path);
        return serve(path, std::move(bytes));
    }
    // A library placed at its Maven path, on the class path.
    Json library(const std::string& name, const std::string& maven_path, std::string bytes) {
        Json artifact =
            place("/libraries/" + maven_path, std::move(bytes), "libraries/" + maven_path);
        // download() knows only the full address, so the Maven path is added here.
        artifact["path"] = maven_path;
        return Json{{"name", name}, {"downloads", {{"artifact", artifact}}}};
    }
    // Served, listed, and never to be asked for here.
    Json unused(const std::string& path, std::string bytes) {
        // The bytes are served as well, so a mistaken request would get an answer; the entry in
        // never_fetched is what marks it as wrong.
        f_.never_fetched.push_back(path);
        return serve(path, std::move(bytes));
    }

private:
    std::string base_;
    VersionFixture& f_;
};

}  // namespace

std::string VersionFixture::object_file(std::string_view url_path) {
    // /resources/<hh>/<hash>
    const std::string hash(url_path.substr(url_path.rfind('/') + 1));
    // The directory is the first two characters of the hash: /resources/ab/abcdef becomes
    // assets/objects/ab/abcdef.
    return "assets/objects/" + hash.substr(0, 2) + "/" + hash;
}

std::string endpoints_json(std::string_view base, const std::map<std::string, std::string>& more) {
    Json endpoints{{"mojang_meta", std::string(base) + "/meta"},
                   {"mojang_resources", std::string(base) + "/resources"},
                   {"mojang_libraries", std::string(base) + "/libraries"}};
    // Applied last, so an entry in `more` replaces a default of the same name.
    for (const auto& [name, address] : more) endpoints[name] = address;
    return endpoints.dump();
}

VersionFixture make_version_fixture(std::string_view base, const FixtureOptions& options) {
    VersionFixture f;
    f.child_id = options.child_id;
    f.parent_id = options.parent_id;
    f.main_class = "net.fixture.Child";
    f.manifest_path = "/meta/mc/game/version_manifest_v2.json";
    f.natives_dir = "bin/" + f.child_id;
    f.native_file = "libfixture.so";
    Builder b(base, f);

    // Sizes from empty to a few KiB; two names share one object, which is fetched once.
    Json objects = Json::object();
    for (std::size_t i = 0; i < options.objects; ++i) {
        // The length runs 0, 397, 794 and so on up to 5955 for i = 15, then wraps to 352 for i =
        // 16.
        std::string bytes = filler(i, (i * 397) % 6000);
        const std::string hash = sha1_hex(bytes);
        const std::string path = fmt::format("/resources/{}/{}", hash.substr(0, 2), hash);
        objects[fmt::format("minecraft/sounds/s{}.ogg", i)] = {{"hash", hash},
                                                               {"size", bytes.size()}};
        // Objects are addressed by their hash, so equal bytes mean an equal path. Without this
        // check such a path would stand twice in the batch.
        if (!f.served.contains(path)) {
            f.objects.push_back(path);
            b.place(path, std::move(bytes), VersionFixture::object_file(path));
        }
    }
    // Copies the entry of the second object, so the options must ask for at least two.
    objects["minecraft/sounds/again.ogg"] = objects["minecraft/sounds/s1.ogg"];
    const std::string index = Json{{"objects", objects}}.dump();
    // The index goes through serve(), which records nothing as installed, so its place on disk is
    // noted by hand. Both use the same text, dumped after the last object was added.
    f.installed["assets/indexes/fixture-index.json"] = index;
    Json asset_index = b.serve("/meta/v1/indexes/fixture-index.json", index);
    asset_index["id"] = "fixture-index";
    asset_index["totalSize"] = 0;

    // The ELF literal is split in two because "E" is a hex digit and would otherwise be read as
    // part of the \x7f escape.
    std::map<std::string, std::string> natives = {
        {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
        {f.native_file,
         "\x7f"
         "ELF native bytes"},
    };
    // The natives directory is two levels deep, so this entry would land beside "bin". It is not
    // added to `installed`.
    if (options.unsafe_natives) natives["../../escaped.so"] = "out of bounds";
    const std::string natives_path = "org/fixture/platform/1.0/platform-1.0-natives-linux.jar";
    Json natives_linux =
        b.place("/libraries/" + natives_path, zip(natives), "libraries/" + natives_path);
    natives_linux["path"] = natives_path;
    Json natives_windows =
        b.unused("/libraries/org/fixture/platform/1.0/platform-1.0-natives-windows.jar",
                 zip({{"fixture.dll", "windows"}}));
    natives_windows["path"] = "org/fixture/platform/1.0/platform-1.0-natives-windows.jar";
    // Of the archive's entries only the native library is expected on disk; META-INF is not
    // listed.
    f.installed[f.natives_dir + "/" + f.native_file] = natives.at(f.native_file);

    Json core = b.library("org.fixture:core:1.0", "org/fixture/core/1.0/core-1.0.jar",
                          zip({{"net/fixture/core/Core.class", filler(1001, 900)}}));
    Json gated = b.library("org.fixture:linux-only:1.0:natives-linux",
                           "org/fixture/linux-only/1.0/linux-only-1.0-natives-linux.jar",
                           zip({{"linux/x64/org/fixture/liblinux.so", filler(1002, 700)}}));
    // Holds on Linux, so this jar is placed and also appears on the class path.
    gated["rules"] = os_rule("linux");
    Json mac = {
        {"name", "org.fixture:mac-only:1.0"},
        {"rules", os_rule("osx")},
        {"downloads",
         {{"artifact", b.unused("/libraries/org/fixture/mac-only/1.0/mac-only-1.0.jar", "mac")}}}};
    mac["downloads"]["artifact"]["path"] = "org/fixture/mac-only/1.0/mac-only-1.0.jar";
    // The child asks for shared 2.0, which displaces this 1.0 from the parent. Its jar must
    // therefore not be fetched.
    Json old_shared = {
        {"name", "org.fixture:shared:1.0"},
        {"downloads",
         {{"artifact", b.unused("/libraries/org/fixture/shared/1.0/shared-1.0.jar", "old")}}}};
    old_shared["downloads"]["artifact"]["path"] = "org/fixture/shared/1.0/shared-1.0.jar";
    // No download and no repository: mojang_libraries and its Maven path.
    const std::string shared2 = "org/fixture/shared/2.0/shared-2.0.jar";
    // The child document names this library without size or hash, so the path is marked as one
    // whose size isn't known beforehand.
    f.unsized.insert("/libraries/" + shared2);
    b.place("/libraries/" + shared2, zip({{"net/fixture/shared/Shared.class", "2.0"}}),
            "libraries/" + shared2);

    const std::string client_jar =
        options.client_jar
            ? *options.client_jar
            : zip({
                  {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\nMain-Class: net.fixture.Main\n"},
                  {"net/fixture/Main.class", filler(1003, 4000)},
              });
    f.client_path = "/meta/v1/objects/client.jar";
    // Stored under the parent's id, since the parent document is the one that declares the client
    // download.
    Json client =
        b.place(f.client_path, client_jar, "versions/" + f.parent_id + "/" + f.parent_id + ".jar");
    f.log_config = "assets/log_configs/client-1.12.xml";
    Json log_file = b.place("/meta/v1/objects/client-1.12.xml",
                            "<Configuration status=\"WARN\"/>\n", f.log_config);
    log_file["id"] = "client-1.12.xml";

    // Makes each plain argument an explicit JSON string, so that strings and rule objects can
    // stand in one array.
    auto str = [](const char* s) { return Json(s); };
    // Besides the plain entries it holds conditional ones: a library and a JVM argument for osx
    // only, a library for Linux only, and a "--demo" argument tied to a feature. The platform
    // library has only classifiers and no artifact, so it adds natives but nothing to the class
    // path.
    const Json parent = {
        {"id", f.parent_id},
        {"type", "release"},
        {"mainClass", "net.fixture.Main"},
        {"javaVersion", {{"component", "java-runtime-gamma"}, {"majorVersion", 17}}},
        {"assetIndex", asset_index},
        {"assets", "fixture-index"},
        {"downloads", {{"client", client}}},
        {"logging",
         {{"client",
           {{"argument", "-Dlog4j.configurationFile=${path}"},
            {"type", "log4j2-xml"},
            {"file", log_file}}}}},
        {"libraries",
         Json::array(
             {core,
              old_shared,
              mac,
              {{"name", "org.fixture:platform:1.0"},
               {"natives", {{"linux", "natives-linux"}, {"windows", "natives-windows"}}},
               {"downloads",
                {{"classifiers",
                  {{"natives-linux", natives_linux}, {"natives-windows", natives_windows}}}}}},
              gated})},
        {"arguments",
         {{"game",
           Json::array({str("--username"), str("${auth_player_name}"), str("--version"),
                        str("${version_name}"), str("--gameDir"), str("${game_directory}"),
                        str("--assetsDir"), str("${assets_root}"), str("--assetIndex"),
                        str("${assets_index_name}"), str("--uuid"), str("${auth_uuid}"),
                        str("--userType"), str("${user_type}"),
                        Json{{"rules", Json::array({Json{{"action", "allow"},
                                                         {"features", {{"is_demo_user", true}}}}})},
                             {"value", "--demo"}}})},
          {"jvm", Json::array({Json{{"rules", os_rule("osx")}, {"value", "-XstartOnFirstThread"}},
                               str("-Djava.library.path=${natives_directory}"), str("-cp"),
                               str("${classpath}")})}}},
    };
    // Only the main class and one library are the child's own. Assets, client, logging, Java
    // version and arguments have to come from the parent.
    const Json child = {
        {"id", f.child_id},
        {"inheritsFrom", f.parent_id},
        {"type", "release"},
        {"mainClass", f.main_class},
        {"libraries", Json::array({Json{{"name", "org.fixture:shared:2.0"}}})},
    };
    // Laid out with indentation: a stored copy that was re-written would not match it.
    const std::string parent_text = parent.dump(2) + "\n";
    const std::string child_text = child.dump(2) + "\n";
    f.installed["versions/" + f.parent_id + "/" + f.parent_id + ".json"] = parent_text;
    f.installed["versions/" + f.child_id + "/" + f.child_id + ".json"] = child_text;

    // Serves a version document and returns its manifest entry, which is the download object with
    // the id, type and times added.
    auto listed = [&](const std::string& id, const std::string& text, const char* time) {
        Json entry = b.serve("/meta/v1/packages/" + id + ".json", text);
        entry["id"] = id;
        entry["type"] = "release";
        entry["time"] = time;
        entry["releaseTime"] = time;
        return entry;
    };
    const Json manifest = {
        {"latest", {{"release", f.child_id}, {"snapshot", f.child_id}}},
        {"versions", Json::array({listed(f.child_id, child_text, "2024-01-02T00:00:00+00:00"),
                                  listed(f.parent_id, parent_text, "2024-01-01T00:00:00+00:00")})},
    };
    // Stored directly, without a download object, because nothing in the fixture refers to the
    // manifest by size or hash.
    f.served[f.manifest_path] = manifest.dump();

    // The child takes its client from the parent and runs from a jar of its own name.
    f.installed["versions/" + f.child_id + "/" + f.child_id + ".jar"] = client_jar;
    // The class path ends with the child's jar and not the parent's, although the bytes are the
    // same.
    f.class_path = f.class_path_of(f.child_id);
    return f;
}

std::vector<std::string> VersionFixture::class_path_of(const std::string& id) const {
    // The order counts: the child's library comes first, then the parent's in document order, and
    // the version jar last. The displaced shared 1.0, the osx library and the natives archive are
    // absent.
    return {"libraries/org/fixture/shared/2.0/shared-2.0.jar",
            "libraries/org/fixture/core/1.0/core-1.0.jar",
            "libraries/org/fixture/linux-only/1.0/linux-only-1.0-natives-linux.jar",
            "versions/" + id + "/" + id + ".jar"};
}

}  // namespace e2e
