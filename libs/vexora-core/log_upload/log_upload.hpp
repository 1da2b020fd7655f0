#pragma once
// Shares an instance's logs/latest.log through the log-paste service: the file's text, and
// nothing else, goes up as one form field; the answer is the new paste's id and addresses. A
// log longer than a read takes goes up as that read's window, and the answer says so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct LogUploadResult {
    std::string id;
    std::string url;
    std::string raw;
    // Given only when the part of the log before it was left out: where the text sent starts.
    std::optional<std::uint64_t> start{};
    friend bool operator==(const LogUploadResult&, const LogUploadResult&) = default;
};

// Blocking. The service's base address is the `logpaste_api` endpoint.
CoreResult<LogUploadResult> upload_latest_log(const CoreContext& core,
                                              const platform::Endpoints& endpoints,
                                              std::string_view instance_id);

}  // namespace vexora

// Written as {"id","url","raw"} in that order, then "start" when there is one.
template <>
struct json::Record<vexora::LogUploadResult> {
    using T = vexora::LogUploadResult;
    static constexpr std::string_view name = "LogUploadResult";
    static constexpr auto fields =
        std::tuple{field("id", &T::id), field("url", &T::url), field("raw", &T::raw),
                   field("start", &T::start, Presence::Optional).skip_if(json::absent)};
};
