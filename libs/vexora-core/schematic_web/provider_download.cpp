/*
 * Downloads one schematic file into memory over a streamed GET and judges the answer before
 * handing it out. The arguments are checked first; then the head callback decides on status, file
 * name, type and announced length, and the data callback gathers the body block by block. Both
 * callbacks share the stop reason, the body and the announced total with the enclosing function,
 * which looks at them once the stream has ended. Only a complete body that does not look like a
 * web page or JSON becomes a result.
 */
#include "vexora-core/schematic_web/provider_download.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/http_client.hpp"
#include "platform/http_status.hpp"
#include "vexora-core/schematic/schematic_formats.hpp"
#include "vexora-core/schematic_web/cache_client.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {
namespace {

constexpr std::size_t kBlock = 64 * 1024;
// Reserved up front from the announced length at most; a false length cannot claim more.
constexpr std::uint64_t kMaxReserve = std::uint64_t{32} << 20;

// Independent of the locale; bytes outside A to Z, those of UTF-8 text included, pass unchanged.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes must be compared first: the three-iterator std::equal would otherwise read past the
// end of a shorter `b`.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

// A header value used only when it is visible ASCII and tabs.
std::optional<std::string> plain_header(const std::vector<platform::HttpHeader>& headers,
                                        std::string_view name) {
    // The first header of that name decides. If its value is not plain the answer is none, even
    // when a later header of the same name would do.
    for (const auto& header : headers) {
        if (!same_ignoring_case(header.name, name)) continue;
        const bool plain = std::ranges::all_of(
            header.value, [](char c) { return c == '\t' || (c >= 32 && c <= 126); });
        if (!plain) return std::nullopt;
        return header.value;
    }
    return std::nullopt;
}

// Vertical tab is left out here and added by trim_spaces, so is_error_page does not skip it at the
// start of a body.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && (is_space(text.front()) || text.front() == '\v')) text.remove_prefix(1);
    while (!text.empty() && (is_space(text.back()) || text.back() == '\v')) text.remove_suffix(1);
    return text;
}

// Takes the text after the first "filename=", trims it and then strips the quotes: `attachment;
// filename="my house.nbt"` gives `my house.nbt`. Spaces inside the quotes survive, as trimming
// comes before the quotes are removed. The key is matched in lower case only.
std::optional<std::string> disposition_name(const std::optional<std::string>& disposition) {
    constexpr std::string_view kKey = "filename=";
    if (!disposition) return std::nullopt;
    const std::string_view value = *disposition;
    const std::size_t at = value.find(kKey);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view candidate = value.substr(at + kKey.size());
    // Ends the name at a second "filename=". Without one, find gives npos and substr keeps the
    // whole rest.
    candidate = candidate.substr(0, candidate.find(kKey));
    candidate = trim_spaces(candidate);
    while (candidate.starts_with('"')) candidate.remove_prefix(1);
    while (candidate.ends_with('"')) candidate.remove_suffix(1);
    return std::string(candidate);
}

// Expects `content_type` in lower case, which the head callback sees to. An empty type matches
// neither word, so the first byte that is not blank then decides: '<', '{' or '[' marks a page or
// JSON, while gzip data, starting with byte 0x1F, passes.
bool is_error_page(std::string_view content_type, std::string_view body) {
    if (body.empty()) return true;
    if (content_type.find("json") != std::string_view::npos) return true;
    if (content_type.find("html") != std::string_view::npos) return true;
    const auto first = std::ranges::find_if_not(body, is_space);
    return first != body.end() && (*first == '<' || *first == '{' || *first == '[');
}

}  // namespace

CoreResult<SchematicDownload> download_provider_schematic(const platform::Endpoints& endpoints,
                                                          std::string_view provider,
                                                          std::string_view name,
                                                          std::string_view format,
                                                          const runtime::StopToken& cancel,
                                                          const SchematicPhaseReporter& progress) {
    if (provider == "minecraft-schematics")
        return std::unexpected(CoreError::modpack(
            "Minecraft Schematics requires an account; use the browser download flow"));
    if (!provider_serves_format(provider, format))
        return std::unexpected(
            CoreError::modpack(fmt::format("{} does not provide .{} files", provider, format)));

    // The name becomes part of the address path, so it goes through path_segment first, and a
    // refusal ends the call before a request is built.
    auto segment = path_segment(name);
    if (!segment) return std::unexpected(std::move(segment.error()));
    auto address =
        provider_address(endpoints, provider, fmt::format("schematics/{}/download", *segment));
    if (!address) return std::unexpected(std::move(address.error()));
    platform::HttpRequest request;
    request.url = append_query_pairs(std::move(*address), {{"format", std::string(format)}});

    // Each callback records why it stopped the transfer; a stop without a reason cannot occur.
    std::optional<CoreError> stop;
    std::string body;
    // The name used unless the head callback finds one in the answer.
    std::string file_name = fmt::format("{}-{}.{}", provider, name, format);
    std::string content_type;
    std::uint64_t total = 0;

    platform::HttpStream stream;
    stream.buffer_size = kBlock;
    // Returning false ends the transfer, and `stop` then holds the error to report. The status is
    // looked at first, so a refused request is reported by its status and not by its size or type.
    stream.on_head = [&](const platform::HttpHead& head) {
        if (!platform::is_success_status(head.status)) {
            stop = CoreError::remote(fmt::format("download {}/{} -> {}", provider, name,
                                                 platform::status_text(head.status)));
            return false;
        }
        if (auto named = disposition_name(plain_header(head.headers, "Content-Disposition")))
            file_name = std::move(*named);
        if (auto type = plain_header(head.headers, "Content-Type")) {
            content_type = std::move(*type);
            std::ranges::transform(content_type, content_type.begin(), ascii_lower);
        }
        // An unknown length becomes 0 and passes the check below, which is why the data callback
        // counts the bytes as well.
        total = head.length.value_or(0);
        if (total > kDownloadCap) {
            stop = CoreError::remote(
                fmt::format("download {}/{}: larger than 256 MiB", provider, name));
            return false;
        }
        // An announced 10 MiB is reserved in full and 200 MiB only up to 32 MiB; beyond that the
        // string grows as data arrives.
        body.reserve(static_cast<std::size_t>(std::min(total, kMaxReserve)));
        // The first read of the body follows.
        if (cancel.stop_requested()) {
            stop = CoreError::cancelled();
            return false;
        }
        return true;
    };
    stream.on_data = [&](std::string_view chunk) {
        // A chunk larger than a block (a decoded body) is still taken a block at a time.
        while (!chunk.empty()) {
            if (cancel.stop_requested()) {
                stop = CoreError::cancelled();
                return false;
            }
            // A chunk of 150,000 bytes is taken as 65,536, 65,536 and 18,928, with a look at the
            // stop and a progress report for each.
            const std::string_view block = chunk.substr(0, kBlock);
            chunk.remove_prefix(block.size());
            // Compared against the room left, which cannot wrap because the body never grows past
            // the cap. A body of exactly 256 MiB is accepted; one byte more is refused before it
            // is appended.
            if (block.size() > kDownloadCap - body.size()) {
                stop = CoreError::remote(
                    fmt::format("download {}/{}: larger than 256 MiB", provider, name));
                return false;
            }
            body.append(block);
            if (progress) progress("downloading", body.size(), total);
        }
        return true;
    };

    const platform::HttpClient client = build_cache_service_client(BodyRead::Chunks);
    auto end = client.stream(request, stream);
    // A client failure comes first, as `end` holds no value then; after it comes a stop by one of
    // the callbacks.
    if (!end) return std::unexpected(CoreError::remote(std::move(end.error().message)));
    if (end->stopped) return std::unexpected(stop.value_or(CoreError::cancelled()));
    // The read that finds the end of the body is a read like the others.
    if (cancel.stop_requested()) return std::unexpected(CoreError::cancelled());

    // Judged only now, because the test needs the start of the body as well as the type, and the
    // type alone may be missing.
    if (is_error_page(content_type, body))
        return std::unexpected(CoreError::remote(
            fmt::format("{} returned an error page instead of a .{}", provider, format)));
    return SchematicDownload{std::move(file_name), std::move(body)};
}

}  // namespace vexora
