#pragma once
// Finding and fetching a Temurin JRE package through the Adoptium API: the latest release of a
// major for one OS and architecture, streamed to a file through the download engine and checked
// against the size and SHA-256 that the API lists for it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_client.hpp"
#include "runtime/stop.hpp"

namespace java {

// Where Temurin builds come from and which builds fit this machine.
struct TemurinSource {
    std::string api_base;  // the Adoptium API, no final "/"
    std::string os = "linux";
    std::vector<std::string> architectures;  // tried in order
};

// The Adoptium words for a machine as platform::host_identity() names it: x86_64 is "x64",
// arm64 is "aarch64"; no word for any other machine.
std::vector<std::string> temurin_architectures(std::string_view host_arch);

// One package of a release as the API lists it.
struct TemurinPackage {
    std::string name;  // the archive's file name
    std::string link;  // where it is downloaded from
    std::uint64_t size = 0;
    std::string sha256;  // lower-case hex
};

// /v3/assets/latest/{major}/hotspot with the JRE image of Eclipse for that OS and architecture.
std::string temurin_assets_url(const TemurinSource& source, std::uint32_t major,
                               std::string_view arch);

// The first listed JRE package of that OS and architecture in an assets answer.
std::expected<TemurinPackage, std::string> parse_temurin_assets(std::string_view body,
                                                                std::string_view os,
                                                                std::string_view arch);

// No runtime archive comes near this; a listing that names a bigger one is refused before any
// byte of it is fetched.
inline constexpr std::uint64_t kLargestTemurinPackage = std::uint64_t{1} << 30;

// The client of the Adoptium requests: the download engine's own, with its stall rule (under
// mossbell::kStallSpeed bytes a second for mossbell::kStallTime ends a transfer, which is asked
// again as a transport failure) and no bound on the whole request, which a slow line would
// pass; its user agent is "VexoraLauncher".
platform::HttpClient temurin_http_client();

// The package written to `archive` once it matched its size and SHA-256 (the bytes stream into
// a part file beside it and are hashed as they arrive); on failure no file is left there. The
// first architecture that gives a verified package wins, else the last failure is answered.
// Once `stop` is requested the download ends at once with "the download of Temurin {major} was
// cancelled", its part file removed; the listing, a small document, is not cut short.
std::expected<void, std::string> fetch_temurin_package(const platform::HttpClient& client,
                                                       const TemurinSource& source,
                                                       std::uint32_t major,
                                                       const std::filesystem::path& archive,
                                                       const runtime::StopToken& stop = {});

}  // namespace java
