#pragma once
// The loader services of the loader launch tests, for game version 1.20.1: a Fabric metadata
// service (its v2 paths for loader 0.16.14, with the loader's libraries on a Maven path of its
// own) and a NeoForge or Forge Maven repository holding `maven-metadata.xml` and the installer
// jar of 1.20.1-47.1.100 (NeoForge) or 1.20.1-47.2.0 (Forge) with its `.sha1`. The installer jar
// is made here: a modern install profile, the loader's version JSON, data files, libraries
// carried in `maven/`, and processors that are real Java programs. The version JSON starts the
// game through a stand-in for the loaders' bootstrap, with the loader's own ignoreList. Every
// path is below one base address.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

inline constexpr const char* kLoaderGameVersion = "1.20.1";

struct FabricFixture {
    std::string loader_version = "0.16.14";
    std::string version_id = "fabric-1.20.1-0.16.14";
    std::string meta_base;                      // the fabric_meta address: the base and /fabric
    std::string profile_path;                   // URL path of the loader profile
    std::string profile_id;                     // the id the service gives its profile
    std::map<std::string, std::string> served;  // URL path -> body
    // The profile's libraries below shared/, in its order, and the URL paths they come from.
    std::vector<std::string> libraries;
    std::vector<std::string> library_paths;
    // The profile's JVM arguments as the game gets them, but the last: "-Dfixture.cp=" and
    // the class path.
    std::vector<std::string> jvm;
};

// The jars compiled at build time: the processors' shared steps and two programs, and the
// bootstrap stand-in, which starts the game only when its client jar is in the ignoreList.
struct ProcessorJars {
    std::string steps;
    std::string splitter;
    std::string patcher;
    std::string bootstrap;
};

// The bootstrap stand-in's main class.
inline constexpr const char* kBootstrapClass = "net.fixture.loader.Bootstrap";

// Which loader's repository and profile shape: NeoForge's artifact "forge" for 1.20.1, or Forge.
enum class ForgeFlavour { NeoForge, Forge };

// Where the installer's variables point on this machine, for the arguments the processors get.
struct InstallerPaths {
    std::filesystem::path installer_dir;  // the installer folder: installer.jar and data/
    std::filesystem::path libraries;      // the libraries folder, canonical
    std::filesystem::path client_jar;     // versions/1.20.1/1.20.1.jar
};

struct ForgeFixture {
    ForgeFlavour flavour = ForgeFlavour::NeoForge;
    std::string loader;  // the instance's loader: "neoforge" or "forge"
    std::string name;    // in the launcher's messages: "NeoForge" or "Forge"
    std::string loader_version;
    std::string version_id;  // the id the launcher installs it under
    std::string mcp_version = "20230612.114412";
    std::filesystem::path trail;  // the file the processors append to
    std::string service;          // the endpoints.json name of its repository
    std::string maven_base;       // that address
    std::string repository;       // its URL path
    std::string metadata_path;    // URL path of maven-metadata.xml
    std::string installer_path;
    std::string sha1_path;  // the installer's published SHA-1
    std::string installer_jar;
    // The installer's data entries the processors read: entry name -> bytes.
    std::map<std::string, std::string> data_files;
    std::string profile_id;  // the id the installer's version JSON gives itself
    std::map<std::string, std::string> served;
    // What the installer run leaves in the libraries folder: path below it -> bytes.
    std::map<std::string, std::string> placed;
    // Below the libraries folder: the files that tell a later launch the loader is installed
    // (the loader's universal and patched client jars, the game's srg and extra jars).
    std::string universal;
    std::string patched_client;
    std::string srg;
    std::string extra;
    // The version JSON's libraries below shared/, in its order.
    std::vector<std::string> libraries;
    std::vector<std::string> library_paths;  // URL paths of those downloaded at launch
    // URL paths of the profile's libraries the run downloads: the processors' jars.
    std::vector<std::string> processor_jar_paths;
    // The coordinates of the processors that run on the client, in order.
    std::vector<std::string> processors;
    // The version JSON's game arguments, and its JVM arguments as for Fabric (the ignoreList
    // filled in for the launched version).
    std::vector<std::string> game_args;
    std::vector<std::string> jvm;

    // The trail the processors leave, one line each: name, then its arguments after
    // substitution, tab-separated.
    std::string expected_trail(const InstallerPaths& paths) const;
    // The main class of the processor of that name in the trail.
    static std::string main_class(const std::string& name);
};

FabricFixture make_fabric_fixture(std::string_view base, const std::string& main_class);

ForgeFixture make_forge_fixture(std::string_view base, ForgeFlavour flavour,
                                const ProcessorJars& jars, const std::filesystem::path& trail);

}  // namespace e2e
