#pragma once
// Which maker of an HTTP client serves which need: the one list of them. Every client is a
// platform::HttpClient (platform/http_client.hpp); the makers differ in the options they give
// (User-Agent, time limits, stall check). A request goes out on the client of its need:
//
// - the mod platforms' answers (Modrinth, CurseForge), pack files and packwiz metafiles, GitHub's
//   branch list: build_http_client (here), "VexoraLauncher/0.1 (+<project page>)", 120 s a
//   request;
// - the image cache's pictures: image_http_client (here), "VexoraLauncher/0.9.2", 10 s to
//   connect, 30 s a request;
// - the download engine's files (game files and their metadata, loader installers, Forge's and
//   NeoForge's metadata): mossbell::mossbell_http_client (mossbell/download/engine.hpp),
//   "mossbell/<version>", 30 s to connect, stalled below 100 bytes a second for 60 s; on its
//   options Fabric's metadata (mossbell::fabric_meta_client), Microsoft sign-in
//   (mossbell::sign_in_http_client) and Temurin's releases (java::temurin_http_client, with
//   "VexoraLauncher");
// - services called on a user's behalf (the log paste, release notes, a pack's news):
//   platform::browser_http_client (platform/browser_client.hpp), a desktop browser's
//   User-Agent, 15 s a request;
// - the git hosts' APIs and the raw files of share repositories: vexora::forge_http_client
//   (vexora-core/git_hosts/forge_http.hpp), one per context, 15 s to connect, 60 s a request;
// - skins, capes and textures: vexora::skins_http_client (vexora-core/skins/skin_client.hpp);
// - the game and loader version lists: vexora::version_list_http_client
//   (vexora-core/versions/version_list_client.hpp);
// - the schematic sources: vexora::build_schematic_http_client
//   (vexora-core/schematic/schematic_cache.hpp), build_cache_service_client and
//   build_direct_fallback_client (vexora-core/schematic_web/cache_client.hpp);
// - the launcher's update: the updater's own (self_update/updater.cpp).
//
// Made in place, each for its one request: the shared pack settings beside a pack
// (vexora-core/git_hosts/share_config.cpp), the session join of a server played from a pack
// (vexora-core/launch/server_play.cpp), the Java major read from the game's metadata
// (vexora-core/launch/java_preparation.cpp) and the SRV lookup over DNS over HTTPS
// (vexora-core/server_ping/srv_lookup.cpp).

#include <cstddef>

#include "platform/http_client.hpp"

namespace modplatform {

struct PackwizClient {
    // Worker threads parallel pack work may use; callers may replace it with the user's
    // download concurrency.
    std::size_t concurrency = 16;
    // Cheap to copy: copies share one connection pool.
    platform::HttpClient client;
};

// A new client with a pool of its own each call: the platform clients' User-Agent on every
// request and 120 seconds for a whole request, connecting included.
PackwizClient build_http_client();

// A new client with a pool of its own each call, for the image cache's pictures: User-Agent
// "VexoraLauncher/0.9.2", 10 seconds to connect and 30 for a whole request.
platform::HttpClient image_http_client();

}  // namespace modplatform
