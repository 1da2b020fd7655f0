#include "vexora-core/log_upload/log_upload.hpp"

#include <fmt/format.h>

#include <optional>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "platform/browser_client.hpp"
#include "platform/endpoints.hpp"
#include "platform/url_encoding.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/game_log.hpp"
#include "vexora/build_config.hpp"

namespace {

// The service's reply; keys other than these are ignored.
struct PasteReply {
    bool success = false;
    std::string id;
    std::string url;
    std::string raw;
    std::optional<std::string> error;
};

}  // namespace

template <>
struct json::Record<PasteReply> {
    using T = PasteReply;
    static constexpr std::string_view name = "MclogsResponse";
    static constexpr auto fields =
        std::tuple{field("success", &T::success, Presence::Required), field("id", &T::id),
                   field("url", &T::url), field("raw", &T::raw),
                   field("error", &T::error, Presence::Optional)};
};

namespace vexora {

namespace {

// The service's own domain name, which its failure texts carry (not the API host).
constexpr std::string_view kServiceName = vexora::build::kLogPasteHost;

}  // namespace

CoreResult<LogUploadResult> upload_latest_log(const CoreContext& core,
                                              const platform::Endpoints& endpoints,
                                              std::string_view instance_id) {
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return std::unexpected(std::move(game.error()));
    auto log = read_log_text(*game / "logs" / "latest.log");
    if (!log) return std::unexpected(std::move(log.error()));

    // The text is held once: its form encoding is made as it is sent.
    const platform::HttpClient client = platform::browser_http_client();
    auto response =
        client.send({.method = "POST",
                     .url = endpoints.logpaste_api + "/1/log",
                     .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                     .body_source = platform::form_urlencoded_source("content", log->text)});
    if (!response) return std::unexpected(CoreError::remote(response.error().message));

    // The status is not looked at: the service explains its refusals in the same object.
    auto reply =
        json::read_text<PasteReply>(response->body, json::text_options(json::ReaderKind::Body));
    if (!reply)
        return std::unexpected(CoreError::remote(
            fmt::format("decode {}: {}", kServiceName, reply.error().to_string())));
    if (!reply->success) {
        if (reply->error) return std::unexpected(CoreError::remote(std::move(*reply->error)));
        return std::unexpected(CoreError::remote(fmt::format("{} upload failed", kServiceName)));
    }
    std::optional<std::uint64_t> start;
    if (log->start != 0) start = log->start;
    return LogUploadResult{std::move(reply->id), std::move(reply->url), std::move(reply->raw),
                           start};
}

}  // namespace vexora
