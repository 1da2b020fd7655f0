/*
 * Converts a share descriptor to and from its link and file forms. Reading starts at
 * `resolve_packwiz_share`, which sends a share link through the URL parser, the form decoder and
 * the key mapping, and other input to the file reader; both ways end in `require_pack_url`.
 * Writing an install link goes the other way: the fields become query pairs that are joined to the
 * page's address. libcurl splits the URLs, while the decoding of query text is done here.
 */
#include "vexora-core/git_hosts/share_link.hpp"

#include <curl/curl.h>

#include <charconv>
#include <memory>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_space.hpp"
#include "platform/url_encoding.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {
namespace {

// By default libcurl refuses a scheme it does not know, an empty host and raw spaces. These flags
// let a "vexora" link with any of them through.
constexpr unsigned int kLinkFlags =
    CURLU_NON_SUPPORT_SCHEME | CURLU_NO_AUTHORITY | CURLU_ALLOW_SPACE;

// Gives -1 for a character that is no hex digit; `form_decode` tests for that before it uses the
// value.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "+" is a space; a "%" without two hex digits after it stays as it is.
std::string form_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
                   hex_value(text[i + 2]) >= 0) {
            // "%41" becomes 4 * 16 + 1 = 65, the letter "A". The two digits are then skipped, so
            // that they are not read again as text.
            bytes.push_back(
                static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(c);
        }
    }
    // UTF-8 is checked only once all bytes are joined, because one character may span several
    // escapes: "%C3%A9" is two bytes but a single letter.
    return utf8::lossy(bytes);
}

// `start` marks where the current part begins. Runs of white space and white space at either end
// give no empty parts. Quotes have no special meaning, so quoted text is split at its spaces too.
std::vector<std::string> split_white_space(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t space = platform::unicode_space_length(text, i); space > 0) {
            if (i > start) parts.emplace_back(text.substr(start, i - start));
            i += space;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) parts.emplace_back(text.substr(start));
    return parts;
}

// An optional "+", then decimal digits only, within 32 bits.
std::optional<std::uint32_t> read_u32(std::string_view text) {
    // `std::from_chars` does not take a leading "+", so one is removed first. A second one fails
    // the digit test below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 4294967295 is still read; 4294967296 is out of range and gives none instead of a wrapped
    // number.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Folds A to Z only, so the result does not depend on the locale.
bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Owns a string that libcurl allocated, which has to be released with `curl_free`. A copy would
// release the same text twice, so keep it as a local and hand out `std::string` copies.
struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

std::string url_error_text(CURLUcode code) {
    switch (code) {
        case CURLUE_BAD_PORT_NUMBER:
            return "invalid port number";
        case CURLUE_BAD_HOSTNAME:
            return "invalid domain character";
        default:
            return curl_url_strerror(code);
    }
}

// The text is copied first because libcurl needs a terminating null, which a `string_view` does
// not promise.
std::expected<UrlHandle, std::string> parse_url(std::string_view text) {
    UrlHandle url(curl_url());
    if (!url) return std::unexpected(std::string("out of memory"));
    const std::string whole(text);
    if (auto rc = curl_url_set(url.get(), CURLUPART_URL, whole.c_str(), kLinkFlags);
        rc != CURLUE_OK)
        return std::unexpected(url_error_text(rc));
    return url;
}

// The query without "?", empty when there is none.
std::expected<std::string, std::string> query_of(CURLU* url) {
    // Flags of 0 leave the escapes as they are. Decoding here would turn "%26" into a "&" that
    // `parse_form_urlencoded` would then take for a separator.
    CurlText query;
    const auto rc = curl_url_get(url, CURLUPART_QUERY, &query.text, 0);
    if (rc == CURLUE_NO_QUERY) return std::string();
    if (rc != CURLUE_OK) return std::unexpected(url_error_text(rc));
    return std::string(query.text != nullptr ? query.text : "");
}

}  // namespace

// Splits first and decodes afterwards, so an escaped separator stays inside its value: "a=1%262&b"
// gives ("a", "1&2") and ("b", ""). Repeated keys are all kept, in order.
std::vector<std::pair<std::string, std::string>> parse_form_urlencoded(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        std::string_view pair_text = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair_text.empty()) continue;
        // Only the first "=" separates: "k=a=b" has the value "a=b".
        const std::size_t eq = pair_text.find('=');
        std::string_view key = pair_text.substr(0, eq);
        std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : pair_text.substr(eq + 1);
        pairs.emplace_back(form_decode(key), form_decode(value));
    }
    return pairs;
}

CoreResult<PackwizShare> require_pack_url(PackwizShare share) {
    if (is_blank(share.pack_url))
        return std::unexpected(CoreError::modpack("packwiz share is missing pack_url"));
    return share;
}

CoreResult<PackwizShare> parse_share_link_query(std::string_view query) {
    PackwizShare share;
    // Pairs are applied in order, so a later one replaces an earlier one, also across the two
    // spellings of a field such as "shared_by" and "author". A memory value that is no number
    // clears what came before. Unknown keys are ignored, and key names are matched with their
    // exact case.
    for (auto& [key, value] : parse_form_urlencoded(query)) {
        if (key == "pack_url")
            share.pack_url = std::move(value);
        else if (key == "name")
            share.name = std::move(value);
        else if (key == "description")
            share.description = std::move(value);
        else if (key == "icon")
            share.icon = std::move(value);
        else if (key == "banner")
            share.banner = std::move(value);
        else if (key == "news_url")
            share.news_url = std::move(value);
        else if (key == "playercount_url")
            share.playercount_url = std::move(value);
        else if (key == "shared_by" || key == "author")
            share.shared_by = std::move(value);
        else if (key == "signing_key" || key == "unsup_public_key")
            share.signing_key = std::move(value);
        else if (key == "unsup")
            share.unsup = value == "1" || value == "yes" || value == "true";
        else if (key == "min_memory_mb")
            share.min_memory_mb = read_u32(value);
        else if (key == "max_memory_mb" || key == "ram")
            share.max_memory_mb = read_u32(value);
        else if (key == "jvm_args") {
            // A value of white space alone leaves what an earlier pair gave.
            if (auto parts = split_white_space(value); !parts.empty())
                share.jvm_args = std::move(parts);
        }
    }
    return require_pack_url(std::move(share));
}

// The error kind tells the stages apart: io when the file cannot be read, serialization when its
// text does not parse, modpack when the pack address is blank.
CoreResult<PackwizShare> read_share_file(const std::filesystem::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) return std::unexpected(CoreError::io(path, bytes.error()));
    auto share = json::read_text<PackwizShare>(*bytes);
    if (!share) return std::unexpected(CoreError::serialization(display_path(path), share.error()));
    return require_pack_url(std::move(*share));
}

std::string serialize_PackwizShare(const PackwizShare& share) {
    return json::to_text(share, json::Layout::Pretty);
}

bool is_share_link(std::string_view input) {
    const std::size_t at = input.find("://");
    return at != std::string_view::npos && at > 0 &&
           equals_ascii_nocase(input.substr(0, at), "vexora");
}

std::expected<std::string, std::string> share_link_query(std::string_view link) {
    auto url = parse_url(link);
    if (!url) return std::unexpected(url.error());
    return query_of(url->get());
}

// Text with any other scheme counts as a file path, since only "vexora" makes a share link.
CoreResult<PackwizShare> resolve_packwiz_share(std::string_view input) {
    if (!is_share_link(input)) return read_share_file(platform::path_from_text(input));
    auto query = share_link_query(input);
    if (!query) return std::unexpected(CoreError::other(query.error()));
    return parse_share_link_query(*query);
}

std::string install_page_address(std::string_view maker_site) {
    return std::string(maker_site) + "/install";
}

// Takes the page's address apart, collects the descriptor's pairs, then writes page, query and
// fragment in that order. URL errors are reported as modpack errors.
CoreResult<std::string> share_install_link(const PackwizShare& share,
                                           std::string_view install_page) {
    auto url = parse_url(install_page);
    if (!url) return std::unexpected(CoreError::modpack(url.error()));
    auto query = query_of(url->get());
    if (!query) return std::unexpected(CoreError::modpack(query.error()));

    platform::QueryPairs pairs;
    auto pair = [&](std::string_view key, std::string_view value) {
        pairs.emplace_back(key, value);
    };
    // An absent value writes no pair, while a present but empty one writes its key with an empty
    // value.
    auto text = [&](std::string_view key, const std::optional<std::string>& value) {
        if (value) pair(key, *value);
    };
    auto number = [&](std::string_view key, const std::optional<std::uint32_t>& value) {
        if (value) pair(key, std::to_string(*value));
    };
    pair("pack_url", share.pack_url);
    text("name", share.name);
    pair("unsup", share.unsup ? "true" : "false");
    text("shared_by", share.shared_by);
    text("signing_key", share.signing_key);
    text("icon", share.icon);
    text("description", share.description);
    text("news_url", share.news_url);
    text("playercount_url", share.playercount_url);
    number("min_memory_mb", share.min_memory_mb);
    number("max_memory_mb", share.max_memory_mb);
    // The arguments travel as one text joined by spaces, which `split_white_space` takes apart
    // again on reading. An argument therefore comes back whole only if it has no white space
    // inside.
    if (share.jvm_args && !share.jvm_args->empty()) {
        std::string joined;
        for (const auto& arg : *share.jvm_args) {
            if (!joined.empty()) joined.push_back(' ');
            joined += arg;
        }
        pair("jvm_args", joined);
    }

    // A query the page already has is kept; the pairs follow it.
    std::string q = std::move(*query);
    // A page query of "a=1" and the pair "name=x" become "a=1&name=x"; without a page query no "&"
    // is put in front.
    if (!q.empty() && !pairs.empty()) q.push_back('&');
    q += platform::form_urlencoded(pairs);
    // The address is put together here: libcurl would lower-case the escapes of a query it
    // writes out, where the serializer's are upper-case.
    CurlText fragment;
    // The fragment has to be read before it is cleared below, or it would be lost from the link.
    const bool has_fragment =
        curl_url_get(url->get(), CURLUPART_FRAGMENT, &fragment.text, 0) == CURLUE_OK;
    // Setting a part to null removes it, so the address written next ends before the query and the
    // fragment, which are added by hand.
    curl_url_set(url->get(), CURLUPART_QUERY, nullptr, 0);
    curl_url_set(url->get(), CURLUPART_FRAGMENT, nullptr, 0);
    CurlText base;
    if (auto rc = curl_url_get(url->get(), CURLUPART_URL, &base.text, 0); rc != CURLUE_OK)
        return std::unexpected(CoreError::modpack(url_error_text(rc)));
    std::string link = base.text;
    // The query goes before the "#", since whatever follows that sign belongs to the fragment:
    // "page#top" becomes "page?name=x#top".
    if (!q.empty()) link += "?" + q;
    if (has_fragment && fragment.text != nullptr) link += std::string("#") + fragment.text;
    return link;
}

}  // namespace vexora
