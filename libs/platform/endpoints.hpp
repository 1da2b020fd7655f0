#pragma once
// Every base address of an outside service, by a fixed snake_case name. The defaults are the
// real services (build settings); an optional endpoints.json in the data folder overrides
// any of them, so that tests and users can point the launcher at other hosts.
//
// A base address is a scheme, a host, an optional port and an optional path prefix, with no
// final "/": the paths of each service are appended to it. Only addresses the launcher
// composes itself come from here; an address a document carries is used as it stands.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Endpoints {
    std::string mojang_meta;       // version manifest, version JSON, the Java runtime index
    std::string mojang_resources;  // asset objects: /<hh>/<hash>
    std::string mojang_libraries;  // libraries without a download or address of their own
    // Below mojang_meta: the Java runtime index (all.json).
    std::string mojang_runtime_index_path;
    std::string adoptium_api;        // Temurin releases and packages
    std::string fabric_meta;         // Fabric loader metadata: /v2/versions/loader
    std::string quilt_meta;          // Quilt loader metadata: /v3/versions/loader
    std::string legacy_fabric_meta;  // LegacyFabric loader metadata
    std::string babric_meta;         // Babric loader metadata
    std::string forge_maven;         // the Forge Maven repository
    std::string neoforge_maven;      // the NeoForge Maven repository, its /releases path included
    std::string mojang_session;      // the game's session host: /session/minecraft/join
    std::string modrinth_api;        // the Modrinth API: /v2/... and /analytics/...
    std::string modrinth_site;       // the Modrinth web site: project pages /project/<slug or id>
    // The CurseForge API with its version path: /mods/..., /categories, /minecraft/version
    std::string curseforge_api;
    // A keyless proxy serving the same paths; empty when the build names none.
    std::string curseforge_proxy;
    std::string curseforge_cdn;  // the CurseForge file CDN: /files/<id / 1000>/<id % 1000>/<name>
    // The CurseForge web site: a blocked file's download page /projects/<project>/files/<file>
    std::string curseforge_web;
    // The Microsoft identity platform: /consumers/oauth2/v2.0/devicecode and .../token
    std::string microsoft_login;
    std::string xbox_user_auth;  // Xbox Live user authentication: /user/authenticate
    std::string xbox_xsts;       // XSTS authorization: /xsts/authorize
    // The game services: /authentication/login_with_xbox, /minecraft/profile and below
    std::string game_services;
    std::string logpaste_api;  // the log-paste service's API: /1/log
    std::string maker_site;    // the maker's web site: the update manifest /launcher/latest.json
    std::string github_api;    // the GitHub REST API: /repos/<owner>/<name>/releases/...
    // GitHub's web pages: repository addresses as users paste them (its host alone is a form too)
    std::string github_web;
    std::string github_raw;  // GitHub's raw-content host: /<owner>/<repo>/<branch>/<path>
    std::string gitlab_api;  // the GitLab REST API with its /api/v4 path: /user, /projects/...
    std::string gitlab_web;  // GitLab's web pages: repository, raw-file and clone addresses
    std::string doh;         // the DNS-over-HTTPS JSON resolver: /dns-query
    // The schematic metadata cache service: /api/... and /providers/...; empty when the build
    // names none.
    std::string schematic_cache;
    // The schematic providers' sites, each empty when the build names none: createmod (its
    // /mods/... and /schematics/... pages), abfielder and minecraft-schematics (pages read when
    // the cache service is rate-limited), and the latter's picture host.
    std::string createmod_site;
    std::string abfielder_site;
    std::string minecraft_schematics_site;
    std::string minecraft_schematics_pictures;
    friend bool operator==(const Endpoints&, const Endpoints&) = default;
};

// The build's defaults.
Endpoints default_endpoints();

// The defaults with what `<data_dir>/endpoints.json` gives: an object of base addresses by
// name, read leniently. Unknown names, values that are not texts and addresses that do not
// pass `checked_base_address` are ignored and the default kept; a missing or unreadable file
// leaves every default.
Endpoints load_endpoints(const std::filesystem::path& data_dir);

// The address in its stored form (any final "/" removed) when it is an http or https address
// with a host, an optional port and an optional path, no query or fragment; plain http only
// for a loopback host (127.0.0.0/8, ::1, localhost). Nothing otherwise.
std::optional<std::string> checked_base_address(std::string_view text);

// The hosts plain http may go to: 127.0.0.0/8, ::1 (bare or in brackets) and localhost, in
// any case. Names are judged as written, never by what they resolve to.
bool is_loopback_host(std::string_view host);

}  // namespace platform
