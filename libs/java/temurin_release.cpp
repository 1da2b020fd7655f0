/*
 * Asks the Adoptium API for a Temurin JRE that fits the machine and writes its archive to disk
 * once size and SHA-256 agree with the listing. fetch_temurin_package walks the source's
 * architectures in order; for each one fetch_for_arch builds the listing address, gets and parses
 * the answer, checks the package's link and hands the package to fetch_archive. Failures travel up
 * as readable text in std::expected. Nothing is kept between calls: client, source and stop token
 * are passed down from the caller.
 */
#include "java/temurin_release.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "mossbell/download/engine.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_text.hpp"

namespace java {
namespace {

// The views point at string literals, so they stay valid after the call. A status not listed here
// gives an empty view, which status_failure takes as a sign to print the number alone.
std::string_view reason_phrase(long status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 408:
            return "Request Timeout";
        case 410:
            return "Gone";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return {};
    }
}

// Used for the listing and for the package alike, so both read the same: status 404 ends in "->
// 404 Not Found", status 418 just in "-> 418".
std::string status_failure(std::string_view url, long status) {
    std::string text = "Adoptium " + std::string(url) + " -> " + std::to_string(status);
    const std::string_view reason = reason_phrase(status);
    if (!reason.empty()) text += " " + std::string(reason);
    return text;
}

std::expected<std::string, std::string> get(const platform::HttpClient& client,
                                            const std::string& url) {
    platform::HttpRequest request;
    request.url = url;
    auto response = client.send(request);
    if (!response) return std::unexpected(response.error().message);
    // Only 200 to 299 count as an answer; a redirect status that reaches this point is a failure
    // too, since its body is not the document asked for.
    if (response->status < 200 || response->status > 299) {
        return std::unexpected(status_failure(url, response->status));
    }
    // The body is a member of a local, which a plain return would copy, so it is moved out
    // explicitly.
    return std::move(response->body);
}

// Changes ASCII letters only and does not depend on the locale; all other bytes pass through as
// they are.
std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The link is used as the document gives it, but only over https, or plain http to this
// machine: what it names is run once verified, and the digest came over the same channel.
bool acceptable_link(std::string_view link) {
    if (link.starts_with("https://")) return true;
    if (!link.starts_with("http://")) return false;
    const std::size_t path = link.find('/', 7);
    return platform::checked_base_address(link.substr(0, path)).has_value();
}

std::string cancelled(std::uint32_t major) {
    return fmt::format("the download of Temurin {} was cancelled", major);
}

// Turns an engine error into text for the user. A cancellation gets the same words as the check in
// fetch_temurin_package, so it reads alike wherever the stop was noticed; kinds without a case of
// their own keep the engine's message.
std::string package_failure(const TemurinPackage& package, std::uint32_t major,
                            const mossbell::EntryError& error) {
    if (error.kind == mossbell::EntryErrorKind::Cancelled) return cancelled(major);
    if (error.kind == mossbell::EntryErrorKind::InvalidStatus)
        return status_failure(package.link, error.status);
    if (error.kind == mossbell::EntryErrorKind::Size)
        return fmt::format("Temurin package {} is more than {} bytes, Adoptium lists {}",
                           package.name, package.size, package.size);
    return fmt::format("GET {}: {}", package.link, error.message);
}

// The archive streams into a part file beside `archive`, its length held to the listed size and
// its SHA-256 computed as bytes arrive; a body that fails a check is removed again.
std::expected<void, std::string> fetch_archive(const platform::HttpClient& client,
                                               const TemurinPackage& package, std::uint32_t major,
                                               const std::filesystem::path& archive,
                                               const runtime::StopToken& stop) {
    // A listing of exactly 1073741824 bytes still passes, one byte more is refused. The check
    // stands before the download because the listed size becomes the entry's limit below.
    if (package.size > kLargestTemurinPackage) {
        return std::unexpected(fmt::format(
            "Temurin package {} is listed at {} bytes, more than a runtime of {} bytes at most",
            package.name, package.size, kLargestTemurinPackage));
    }
    mossbell::DownloadEntry entry;
    entry.url = package.link;
    entry.file = archive;
    entry.limit = package.size;
    entry.reported = {mossbell::DigestKind::Sha256};
    entry.keep_present = false;
    mossbell::DownloadHandler quiet;
    auto fetched = mossbell::sync_download_single(client, entry, quiet, stop);
    if (!fetched) return std::unexpected(package_failure(package, major, fetched.error()));

    std::error_code error;
    // The overload with an error code does not throw. On failure its result is no real size, so
    // `error` has to be looked at before `bytes`.
    const std::uintmax_t bytes = std::filesystem::file_size(archive, error);
    std::string failure;
    if (error) {
        failure = platform::path_text(archive) + ": " + error.message();
    } else if (bytes != package.size) {
        failure = fmt::format("Temurin package {} is {} bytes, Adoptium lists {}", package.name,
                              bytes, package.size);
    } else {
        // Stays empty if the engine reported no SHA-256. An empty text cannot equal the 64
        // characters that parse_temurin_assets demands, so a missing digest fails the check
        // instead of passing it.
        std::string digest;
        for (const mossbell::Digest& d : fetched->digests)
            if (d.kind == mossbell::DigestKind::Sha256) digest = d.hex;
        // A plain text comparison, which is why the listed checksum was put in lower case when it
        // was parsed.
        if (digest == package.sha256) return {};
        failure = fmt::format(
            "Temurin package {} failed its SHA-256 check: Adoptium lists {}, the download has {}",
            package.name, package.sha256, digest);
    }
    // Reuses `error`, so the message has to be complete by now. The outcome of the removal is
    // ignored and the first failure is the one reported.
    std::filesystem::remove(archive, error);
    return std::unexpected(std::move(failure));
}

// One full attempt for a single architecture. The stop token reaches only the archive download;
// the listing request runs to its end.
std::expected<void, std::string> fetch_for_arch(const platform::HttpClient& client,
                                                const TemurinSource& source, std::uint32_t major,
                                                std::string_view arch,
                                                const std::filesystem::path& archive,
                                                const runtime::StopToken& stop) {
    const std::string url = temurin_assets_url(source, major, arch);
    auto listing = get(client, url);
    if (!listing) return std::unexpected(listing.error());
    // The OS and architecture are matched again in the answer, so a server that ignores the query
    // cannot slip in a build for another machine.
    auto package = parse_temurin_assets(*listing, source.os, arch);
    if (!package) return std::unexpected("Adoptium " + url + ": " + package.error());
    if (!acceptable_link(package->link)) {
        return std::unexpected("Temurin package link " + package->link +
                               " is not an https address");
    }
    return fetch_archive(client, *package, major, archive, stop);
}

}  // namespace

platform::HttpClient temurin_http_client() {
    // Starts from a copy of the engine client's options, so its timeouts and other limits carry
    // over and only the user agent differs.
    platform::HttpClientOptions options = mossbell::mossbell_http_client().options();
    options.user_agent = "VexoraLauncher";
    return platform::HttpClient(std::move(options));
}

// An unknown machine gives an empty list. A source holding such a list makes fetch_temurin_package
// fail without sending a request.
std::vector<std::string> temurin_architectures(std::string_view host_arch) {
    if (host_arch == "x86_64") return {"x64"};
    if (host_arch == "arm64") return {"aarch64"};
    return {};
}

// The parts are joined as they are, with no percent-encoding, so `arch` and the source's OS must
// be plain words. An `api_base` ending in "/" would give a double slash.
std::string temurin_assets_url(const TemurinSource& source, std::uint32_t major,
                               std::string_view arch) {
    return source.api_base + "/v3/assets/latest/" + std::to_string(major) +
           "/hotspot?architecture=" + std::string(arch) + "&image_type=jre&os=" + source.os +
           "&vendor=eclipse";
}

std::expected<TemurinPackage, std::string> parse_temurin_assets(std::string_view body,
                                                                std::string_view os,
                                                                std::string_view arch) {
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // which the next line turns into an ordinary failure.
    const auto document = nlohmann::json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_array()) {
        return std::unexpected(std::string("the answer is not a list of releases"));
    }
    for (const auto& release : document) {
        if (!release.is_object()) continue;
        const auto binary = release.find("binary");
        if (binary == release.end() || !binary->is_object()) continue;
        if (binary->value("image_type", "") != "jre" || binary->value("os", "") != os ||
            binary->value("architecture", "") != arch) {
            continue;
        }
        const auto package = binary->find("package");
        if (package == binary->end() || !package->is_object()) continue;
        const auto name = package->find("name");
        const auto link = package->find("link");
        const auto size = package->find("size");
        const auto checksum = package->find("checksum");
        // Releases that do not match are skipped, but the first match with an incomplete package
        // ends the search with an error. A size must be a non-negative whole number: -5 or 1.5 is
        // refused like a missing one.
        if (name == package->end() || !name->is_string() || link == package->end() ||
            !link->is_string() || size == package->end() || !size->is_number_unsigned() ||
            checksum == package->end() || !checksum->is_string()) {
            return std::unexpected("the JRE package of " +
                                   release.value("release_name", "a release") +
                                   " lacks its name, link, size or checksum");
        }
        TemurinPackage found{name->get<std::string>(), link->get<std::string>(),
                             size->get<std::uint64_t>(), lowered(checksum->get<std::string>())};
        // SHA-256 has 32 bytes, so 64 hex digits. Only the length is checked; a character that is
        // no hex digit would show up later as a mismatch in fetch_archive.
        if (found.sha256.size() != 64) {
            return std::unexpected("the checksum of " + found.name + " is no SHA-256");
        }
        return found;
    }
    // Reached for an empty list as well as for one in which no entry fits.
    return std::unexpected("no JRE release for " + std::string(os) + " " + std::string(arch));
}

std::expected<void, std::string> fetch_temurin_package(const platform::HttpClient& client,
                                                       const TemurinSource& source,
                                                       std::uint32_t major,
                                                       const std::filesystem::path& archive,
                                                       const runtime::StopToken& stop) {
    // The answer when the list of architectures is empty; otherwise each failed attempt overwrites
    // it.
    std::string failure = "no Temurin build is made for this machine's architecture";
    for (const std::string& arch : source.architectures) {
        if (stop.stop_requested()) return std::unexpected(cancelled(major));
        auto fetched = fetch_for_arch(client, source, major, arch, archive, stop);
        // Also leaves when a stop arrived during the attempt, so the next architecture is not
        // asked for. A package verified just before the stop is still answered as a success.
        if (fetched || stop.stop_requested()) return fetched;
        failure = std::move(fetched.error());
    }
    return std::unexpected(failure);
}

}  // namespace java
