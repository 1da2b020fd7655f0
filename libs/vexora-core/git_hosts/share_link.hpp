#pragma once
// The share descriptor of a shared pack and its three travelling forms: the `.packwiz` share
// file (JSON), the `vexora://` share link and the install link on the maker's install page
// (both carrying the descriptor in a form-urlencoded query).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct PackwizShare {
    std::string pack_url{};
    std::optional<std::string> name{};
    std::optional<std::string> description{};
    bool unsup = false;
    std::optional<std::string> shared_by{};
    std::optional<std::string> icon{};
    std::optional<std::string> banner{};
    std::optional<std::string> signing_key{};
    std::optional<std::string> news_url{};
    std::optional<std::string> playercount_url{};
    std::optional<std::uint32_t> min_memory_mb{};
    std::optional<std::uint32_t> max_memory_mb{};
    std::optional<std::vector<std::string>> jvm_args{};
    friend bool operator==(const PackwizShare&, const PackwizShare&) = default;
};

// application/x-www-form-urlencoded read into pairs in order: empty pairs skipped, "+" a
// space, escapes decoded, bytes that are not UTF-8 as U+FFFD. (The writer is platform's.)
std::vector<std::pair<std::string, std::string>> parse_form_urlencoded(std::string_view query);

// Passes the share on when `pack_url` is not blank; else "packwiz share is missing pack_url".
CoreResult<PackwizShare> require_pack_url(PackwizShare share);
// The descriptor a share link's query carries (the query without its "?").
CoreResult<PackwizShare> parse_share_link_query(std::string_view query);
// The descriptor a `.packwiz` file holds.
CoreResult<PackwizShare> read_share_file(const std::filesystem::path& path);
// The share-file text: all thirteen keys, pretty, no final line break.
std::string serialize_PackwizShare(const PackwizShare& share);

// Whether the text is a share link: the text before its first "://" is non-empty and reads
// "vexora" in any ASCII case.
bool is_share_link(std::string_view input);
// The query of a share link (empty when it has none), or the URL parser's message alone.
std::expected<std::string, std::string> share_link_query(std::string_view link);
// A share link or the path of a share file, read into its descriptor. A link that is no valid
// URL fails with `CoreError::other` carrying the parser's message.
CoreResult<PackwizShare> resolve_packwiz_share(std::string_view input);

// The install page of install links: the maker's site followed by "/install".
std::string install_page_address(std::string_view maker_site);
// `install_page` with the descriptor's query pairs appended (never `banner`).
CoreResult<std::string> share_install_link(const PackwizShare& share,
                                           std::string_view install_page);

}  // namespace vexora

template <>
struct json::Record<vexora::PackwizShare> {
    using T = vexora::PackwizShare;
    static constexpr std::string_view name = "PackwizShare";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("pack_url", &T::pack_url, Presence::Required),
        field("name", &T::name, Presence::Optional),
        field("description", &T::description, Presence::Optional),
        field("unsup", &T::unsup),
        field("shared_by", &T::shared_by, Presence::Optional, "author"),
        field("icon", &T::icon, Presence::Optional),
        field("banner", &T::banner, Presence::Optional),
        field("signing_key", &T::signing_key, Presence::Optional, "unsup_public_key"),
        field("news_url", &T::news_url, Presence::Optional),
        field("playercount_url", &T::playercount_url, Presence::Optional),
        field("min_memory_mb", &T::min_memory_mb, Presence::Optional),
        field("max_memory_mb", &T::max_memory_mb, Presence::Optional),
        field("jvm_args", &T::jvm_args, Presence::Optional),
    };
};
