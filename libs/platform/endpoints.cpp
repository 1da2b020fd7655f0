/*
 * Builds the table of service addresses from the build settings and lets a JSON file override
 * single entries. Loading starts from the defaults, then walks a fixed table that ties each JSON
 * name to a struct member and to the check its value must pass; a value that fails leaves the
 * default in place. The address check splits off scheme and authority, and admits plain http only
 * when the host is judged to be loopback. That judgement works on the text alone, with no name
 * lookup.
 */
#include "platform/endpoints.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.hpp"
#include "vexora/build_config.hpp"

namespace platform {
namespace {

// ASCII only and independent of the locale, so hosts and schemes compare the same on every system.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lower(c);
    }
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_alnum(char c) { return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'z'); }

// Whitespace and control bytes never belong in an address we compose paths onto.
bool has_blank_or_control(std::string_view text) {
    // Read as unsigned: with a signed char, the bytes of UTF-8 text would be negative and pass for
    // control bytes.
    for (const unsigned char c : text) {
        if (c <= 32 || c == 127) {
            return true;
        }
    }
    return false;
}

// inet_pton wants all four decimal parts, so a short form such as "127.1" does not count as
// loopback.
bool is_loopback_ipv4(const std::string& host) {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) {
        return false;
    }
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool valid_port(std::string_view port) {
    // Five digits at most keep the value at or below 99999, so the sum cannot overflow; the range
    // check at the end then refuses 65536 and above, and 0.
    if (port.empty() || port.size() > 5) {
        return false;
    }
    unsigned value = 0;
    for (const char c : port) {
        if (!is_digit(c)) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

// The host part of an address once parsed. A port is checked while parsing but not kept, since
// only the host decides whether http is allowed.
struct Authority {
    std::string host;  // without brackets
    bool ipv6 = false;
};

// Splits "host", "host:port", "[v6]" or "[v6]:port", and answers nothing for any other shape. User
// information is refused without a rule of its own: in "user@host" the '@' is no host character,
// and in "user:pw@host" what follows the colon is no port.
std::optional<Authority> parse_authority(std::string_view text) {
    Authority authority;
    std::string_view rest;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // For "[::1]:8080" the bracket closes at 4, so the host is "::1" and the rest ":8080".
        authority.host = std::string(text.substr(1, close - 1));
        authority.ipv6 = true;
        in6_addr address{};
        if (inet_pton(AF_INET6, authority.host.c_str(), &address) != 1) {
            return std::nullopt;
        }
        rest = text.substr(close + 1);
    } else {
        const auto colon = text.find(':');
        // Without a colon the position is npos and substr takes the whole text. An IPv6 address
        // without brackets is cut at its first colon and then fails, on an empty host or on the
        // port.
        authority.host = std::string(text.substr(0, colon));
        if (authority.host.empty()) {
            return std::nullopt;
        }
        for (const char c : authority.host) {
            if (!is_alnum(c) && c != '-' && c != '.' && c != '_') {
                return std::nullopt;
            }
        }
        rest = colon == std::string_view::npos ? std::string_view{} : text.substr(colon);
    }
    // Whatever follows the host must be a colon and a full port: "host:" fails on the empty port,
    // and "[::1]x" on the missing colon.
    if (!rest.empty() && (!rest.starts_with(':') || !valid_port(rest.substr(1)))) {
        return std::nullopt;
    }
    return authority;
}

// Compares the parsed bytes, not the text, so the long spelling 0:0:0:0:0:0:0:1 matches too. An
// IPv4 address mapped into IPv6 does not.
bool is_loopback_ipv6(const std::string& host) {
    in6_addr address{};
    return inet_pton(AF_INET6, host.c_str(), &address) == 1 &&
           std::memcmp(&address, &in6addr_loopback, sizeof address) == 0;
}

// The parser has already taken the brackets off, so an IPv6 host goes straight to its own test.
bool is_loopback(const Authority& authority) {
    return authority.ipv6 ? is_loopback_ipv6(authority.host) : is_loopback_host(authority.host);
}

// A path below a base address: absolute, no query or fragment, nothing blank.
std::optional<std::string> checked_path(std::string_view text) {
    // The leading "/" is required because base addresses are stored without a final one, so
    // joining the two gives exactly one separator. Unlike a base address, the path is kept
    // unchanged, a final "/" included.
    if (!text.starts_with('/') || has_blank_or_control(text) ||
        text.find_first_of("?#") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(text);
}

using Field = std::string Endpoints::*;
using Check = std::optional<std::string> (*)(std::string_view);

// One overridable setting: its key in endpoints.json, the member it fills, and the check that
// returns the form to store or nothing.
struct Entry {
    std::string_view name;
    Field field;
    Check check;
};

// A member of Endpoints missing here keeps its default and cannot be overridden. The count must
// match the list: too small does not compile, while too large leaves an entry whose check is a
// null pointer.
constexpr std::array<Entry, 35> entries{{
    {"mojang_meta", &Endpoints::mojang_meta, &checked_base_address},
    {"mojang_resources", &Endpoints::mojang_resources, &checked_base_address},
    {"mojang_libraries", &Endpoints::mojang_libraries, &checked_base_address},
    {"mojang_runtime_index_path", &Endpoints::mojang_runtime_index_path, &checked_path},
    {"adoptium_api", &Endpoints::adoptium_api, &checked_base_address},
    {"fabric_meta", &Endpoints::fabric_meta, &checked_base_address},
    {"quilt_meta", &Endpoints::quilt_meta, &checked_base_address},
    {"legacy_fabric_meta", &Endpoints::legacy_fabric_meta, &checked_base_address},
    {"babric_meta", &Endpoints::babric_meta, &checked_base_address},
    {"forge_maven", &Endpoints::forge_maven, &checked_base_address},
    {"neoforge_maven", &Endpoints::neoforge_maven, &checked_base_address},
    {"mojang_session", &Endpoints::mojang_session, &checked_base_address},
    {"modrinth_api", &Endpoints::modrinth_api, &checked_base_address},
    {"modrinth_site", &Endpoints::modrinth_site, &checked_base_address},
    {"curseforge_api", &Endpoints::curseforge_api, &checked_base_address},
    {"curseforge_proxy", &Endpoints::curseforge_proxy, &checked_base_address},
    {"curseforge_cdn", &Endpoints::curseforge_cdn, &checked_base_address},
    {"curseforge_web", &Endpoints::curseforge_web, &checked_base_address},
    {"microsoft_login", &Endpoints::microsoft_login, &checked_base_address},
    {"xbox_user_auth", &Endpoints::xbox_user_auth, &checked_base_address},
    {"xbox_xsts", &Endpoints::xbox_xsts, &checked_base_address},
    {"game_services", &Endpoints::game_services, &checked_base_address},
    {"logpaste_api", &Endpoints::logpaste_api, &checked_base_address},
    {"maker_site", &Endpoints::maker_site, &checked_base_address},
    {"github_api", &Endpoints::github_api, &checked_base_address},
    {"github_web", &Endpoints::github_web, &checked_base_address},
    {"github_raw", &Endpoints::github_raw, &checked_base_address},
    {"gitlab_api", &Endpoints::gitlab_api, &checked_base_address},
    {"gitlab_web", &Endpoints::gitlab_web, &checked_base_address},
    {"doh", &Endpoints::doh, &checked_base_address},
    {"schematic_cache", &Endpoints::schematic_cache, &checked_base_address},
    {"createmod_site", &Endpoints::createmod_site, &checked_base_address},
    {"abfielder_site", &Endpoints::abfielder_site, &checked_base_address},
    {"minecraft_schematics_site", &Endpoints::minecraft_schematics_site, &checked_base_address},
    {"minecraft_schematics_pictures", &Endpoints::minecraft_schematics_pictures,
     &checked_base_address},
}};

}  // namespace

// These values are taken as the build gives them, without the checks overrides go through.
// Designated initializers must follow the order in which the struct declares its members; one left
// out would be an empty string.
Endpoints default_endpoints() {
    return Endpoints{
        .mojang_meta = std::string(vexora::build::kMojangMeta),
        .mojang_resources = std::string(vexora::build::kMojangResources),
        .mojang_libraries = std::string(vexora::build::kMojangLibraries),
        .mojang_runtime_index_path = std::string(vexora::build::kMojangRuntimeIndexPath),
        .adoptium_api = std::string(vexora::build::kAdoptiumApi),
        .fabric_meta = std::string(vexora::build::kFabricMeta),
        .quilt_meta = std::string(vexora::build::kQuiltMeta),
        .legacy_fabric_meta = std::string(vexora::build::kLegacyFabricMeta),
        .babric_meta = std::string(vexora::build::kBabricMeta),
        .forge_maven = std::string(vexora::build::kForgeMaven),
        .neoforge_maven = std::string(vexora::build::kNeoforgeMaven),
        .mojang_session = std::string(vexora::build::kMojangSession),
        .modrinth_api = std::string(vexora::build::kModrinthApi),
        .modrinth_site = std::string(vexora::build::kModrinthSite),
        .curseforge_api = std::string(vexora::build::kCurseforgeApi),
        .curseforge_proxy = std::string(vexora::build::kCurseforgeProxy),
        .curseforge_cdn = std::string(vexora::build::kCurseforgeCdn),
        .curseforge_web = std::string(vexora::build::kCurseforgeWeb),
        .microsoft_login = std::string(vexora::build::kMicrosoftLogin),
        .xbox_user_auth = std::string(vexora::build::kXboxUserAuth),
        .xbox_xsts = std::string(vexora::build::kXboxXsts),
        .game_services = std::string(vexora::build::kGameServices),
        .logpaste_api = std::string(vexora::build::kLogPasteApi),
        .maker_site = std::string(vexora::build::kMakerSite),
        .github_api = std::string(vexora::build::kGithubApi),
        .github_web = std::string(vexora::build::kGithubWeb),
        .github_raw = std::string(vexora::build::kGithubRaw),
        .gitlab_api = std::string(vexora::build::kGitlabApi),
        .gitlab_web = std::string(vexora::build::kGitlabWeb),
        .doh = std::string(vexora::build::kDohResolver),
        .schematic_cache = std::string(vexora::build::kSchematicCacheUrl),
        .createmod_site = std::string(vexora::build::kCreatemodSiteUrl),
        .abfielder_site = std::string(vexora::build::kAbfielderSiteUrl),
        .minecraft_schematics_site = std::string(vexora::build::kMinecraftSchematicsSiteUrl),
        .minecraft_schematics_pictures =
            std::string(vexora::build::kMinecraftSchematicsPicturesUrl),
    };
}

Endpoints load_endpoints(const std::filesystem::path& data_dir) {
    Endpoints endpoints = default_endpoints();
    const auto text = read_file(data_dir / "endpoints.json");
    if (!text) {
        return endpoints;
    }
    try {
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // object and so ends at the defaults.
        const auto document = nlohmann::json::parse(*text, nullptr, false);
        if (!document.is_object()) {
            return endpoints;
        }
        for (const Entry& entry : entries) {
            const auto found = document.find(entry.name);
            if (found == document.end() || !found->is_string()) {
                continue;
            }
            // An override cannot blank an address: an empty text has no "://" and fails the check,
            // so the default stays.
            if (auto checked = entry.check(found->get_ref<const std::string&>())) {
                endpoints.*entry.field = std::move(*checked);
            }
        }
    } catch (const std::exception&) {
        // A file we cannot make sense of leaves every default.
        return default_endpoints();
    }
    return endpoints;
}

std::optional<std::string> checked_base_address(std::string_view text) {
    if (has_blank_or_control(text) || text.find_first_of("?#") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto separator = text.find("://");
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string scheme = lowered(text.substr(0, separator));
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(separator + 3);
    const auto slash = rest.find('/');
    const auto authority = parse_authority(rest.substr(0, slash));
    if (!authority) {
        return std::nullopt;
    }
    // Comes after parsing, so that the test sees the exact host: "localhost.example.org" is not
    // "localhost".
    if (scheme == "http" && !is_loopback(*authority)) {
        return std::nullopt;
    }
    std::string_view stored = text;
    // Removes several in a row. It cannot reach the "://", since the authority was found not to be
    // empty.
    while (stored.ends_with('/')) {
        stored.remove_suffix(1);
    }
    return std::string(stored);
}

bool is_loopback_host(std::string_view host) {
    // The size test keeps a lone "[" from being read as both brackets, which would make the length
    // below wrap round.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return is_loopback_ipv6(std::string(host.substr(1, host.size() - 2)));
    }
    const std::string name = lowered(host);
    return name == "localhost" || is_loopback_ipv4(name) || is_loopback_ipv6(name);
}

}  // namespace platform
