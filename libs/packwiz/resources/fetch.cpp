#include "packwiz/resources/fetch.hpp"

#include <fmt/format.h>

#include <system_error>

#include "packwiz/resources/pack_location.hpp"
#include "platform/atomic_file.hpp"
#include "platform/http_status.hpp"
#include "utf8/utf8_text.hpp"

namespace packwiz {

namespace {

modplatform::PackResult<std::string> read_local(const std::filesystem::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) return std::unexpected(modplatform::PackwizError::io(path, bytes.error()));
    return std::move(*bytes);
}

modplatform::PackResult<std::string> get(const modplatform::PackwizClient& client,
                                         std::string_view location) {
    platform::HttpRequest request;
    request.url = std::string(location);
    auto response = client.client.send(request);
    if (!response)
        return std::unexpected(
            modplatform::PackwizError::network(std::move(response.error().message)));
    if (!platform::is_success_status(response->status)) {
        return std::unexpected(modplatform::PackwizError::network(
            fmt::format("GET {} -> {}", location, platform::status_text(response->status))));
    }
    return std::move(response->body);
}

// A value that is not plain visible text cannot be judged, and is let through as no value is.
bool accepts_icon_type(const std::optional<std::string>& content_type) {
    if (!content_type) return true;
    for (const char c : *content_type) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte != '\t' && (byte < 0x20 || byte > 0x7E)) return true;
    }
    return content_type->starts_with("image/");
}

}  // namespace

modplatform::PackResult<std::string> fetch_bytes(const modplatform::PackwizClient& client,
                                                 std::string_view location) {
    if (auto path = file_url_to_path(location)) return read_local(*path);
    return get(client, location);
}

modplatform::PackResult<std::string> fetch_text(const modplatform::PackwizClient& client,
                                                std::string_view location) {
    if (auto path = file_url_to_path(location)) {
        auto bytes = read_local(*path);
        if (bytes && !utf8::is_well_formed(*bytes)) {
            return std::unexpected(modplatform::PackwizError::io(
                *path, std::make_error_code(std::errc::illegal_byte_sequence)));
        }
        return bytes;
    }
    auto body = get(client, location);
    if (!body) return body;
    return utf8::lossy(*body);
}

modplatform::PackResult<FetchedPack> fetch_pack_toml(const modplatform::PackwizClient& client,
                                                     std::string_view location) {
    auto bytes = fetch_bytes(client, location);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    // Its text as fetch_text takes it: a file must be UTF-8, a web body is made so.
    const auto path = file_url_to_path(location);
    if (path && !utf8::is_well_formed(*bytes))
        return std::unexpected(modplatform::PackwizError::io(
            *path, std::make_error_code(std::errc::illegal_byte_sequence)));
    auto pack = parse_pack_toml(path ? *bytes : utf8::lossy(*bytes));
    if (!pack)
        return std::unexpected(
            modplatform::PackwizError::parse("pack.toml", pack.error().display()));
    return FetchedPack{std::move(*pack), std::move(*bytes)};
}

std::optional<std::string> find_pack_icon_url(const modplatform::PackwizClient& client,
                                              std::string_view location) {
    std::string candidate = url_base_dir(location) + "icon.png";
    platform::HttpRequest request;
    request.url = candidate;
    platform::HttpStream stream;
    stream.on_head = [](const platform::HttpHead&) { return false; };  // the body is not read
    stream.on_data = [](std::string_view) { return false; };
    auto end = client.client.stream(request, stream);
    if (!end || !platform::is_success_status(end->head.status)) return std::nullopt;
    platform::HttpResponse head;  // for its header lookup
    head.headers = std::move(end->head.headers);
    if (!accepts_icon_type(head.header("Content-Type"))) return std::nullopt;
    return candidate;
}

}  // namespace packwiz
