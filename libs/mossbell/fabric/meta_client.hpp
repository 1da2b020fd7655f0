#pragma once
// The client of the Fabric-family metadata services. Each call is one GET below an API base
// (the service's address and its "/v2" or "/v3", no trailing slash) on a client of its own:
// nothing is cached, nothing retried, no connection reused.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mossbell/base/error.hpp"
#include "mossbell/fabric_records/loader_lists.hpp"
#include "mossbell/moj_records/version.hpp"
#include "platform/http_client.hpp"

namespace mossbell {

// A failed metadata request. Callers look only at the status: 400 and 404 mean "not known".
struct FabricMetaError {
    enum class Kind {
        Request,  // no answer: set-up, address, connection, TLS, time-out, cut-short body
        Status,   // an answer from 400 to 599; its body is not read
        Decode,   // an answer that is not the JSON asked for
    };
    Kind kind = Kind::Request;
    std::string url;
    long status = 0;      // Status only
    std::string message;  // the client's text (Request) or the reader's (Decode)

    std::optional<long> status_code() const {
        return kind == Kind::Status ? std::optional(status) : std::nullopt;
    }
    // Status 400 or 404: the service does not know what was asked for.
    bool not_found() const { return kind == Kind::Status && (status == 400 || status == 404); }
    // "status 404 from http://…", "GET http://…: …", "…: missing field `id` at line 1 column 2"
    std::string to_string() const;
};

// Inside BaseError::Internal: Status { code: 404, url: "…" }, Request("…"), Decode("…").
template <>
struct ErrorRender<FabricMetaError> {
    static std::string text(const FabricMetaError& e) { return e.to_string(); }
    static std::string debug(const FabricMetaError& e);
};

template <class T>
using FabricMetaResult = std::expected<T, FabricMetaError>;

// The client each request builds: User-Agent "mossbell/0.9.2", connect time-out 30 s, and a
// stall limit of 60 s in place of any overall time-out, so a server that accepts the
// connection and never answers cannot hold a launch.
platform::HttpClient fabric_meta_client();

// "/versions/game"
FabricMetaResult<std::vector<Game>> fetch_fabric_game_versions(std::string_view api);
// "/versions/loader/{game}"
FabricMetaResult<std::vector<GameLoader>> fetch_fabric_loader_versions(std::string_view api,
                                                                       std::string_view game);
// The same resource, only looked at: false for a body of exactly "[]", true for any other.
FabricMetaResult<bool> fetch_fabric_has_loader_versions(std::string_view api,
                                                        std::string_view game);
// "/versions/loader/{game}/{loader}/profile/json"
FabricMetaResult<VersionMetadata> fetch_fabric_profile(std::string_view api, std::string_view game,
                                                       std::string_view loader);

}  // namespace mossbell
