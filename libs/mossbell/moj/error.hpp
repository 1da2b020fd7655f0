#pragma once
// The failures of the game installer's two layers. They reach the user by their debug
// rendering ("the launcher process failed: {}"), so variant and field names are part of what
// users see: a variant without fields is its name, a wrapping variant Name(inner), one with
// fields Name { field: value, ... } with texts quoted and escaped.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "json/error.hpp"
#include "mossbell/base/error.hpp"
#include "mossbell/base/maven.hpp"
#include "mossbell/download/engine.hpp"

namespace mossbell {

struct BaseError {
    struct HierarchyLoop {
        std::string version;
    };
    struct VersionNotFound {
        std::string version;
    };
    struct AssetsNotFound {
        std::string id;
    };
    struct ClientNotFound {};
    struct LibraryNotFound {
        Gav name;
    };
    struct JvmNotFound {
        std::uint32_t major_version = 0;
    };
    struct MainClassNotFound {};
    struct DownloadResourcesCancelled {};
    struct Download {
        BatchResult batch;
    };
    // The version manifest could not be fetched and no stored copy serves, so `version` could
    // not be looked up (none: the latest release or snapshot was asked for); `error` is the
    // fetch's failure, with the manifest's address.
    struct ManifestUnavailable {
        std::optional<std::string> version;
        EntryError error;
    };
    // An outside operation failed: `error` is that failure, `origin` names what was being done
    // (for the version writer, the folder or file it worked on).
    struct Internal {
        AnyError error;
        std::string origin;
    };
    std::variant<HierarchyLoop, VersionNotFound, AssetsNotFound, ClientNotFound, LibraryNotFound,
                 JvmNotFound, MainClassNotFound, DownloadResourcesCancelled, Download,
                 ManifestUnavailable, Internal>
        value;

    // Internal { error: Os { code: 2, message: "..." }, origin: "/x/y.json" }
    std::string debug() const;
};

// A document that did not read, inside Internal: Json("versions[3].id: missing field `id`").
template <>
struct ErrorRender<json::JsonReadError> {
    static std::string text(const json::JsonReadError& e) { return e.to_string(); }
    static std::string debug(const json::JsonReadError& e);
};

// Internal with an error given as text, which renders as that text quoted.
BaseError internal_error(std::string error, std::string origin);
// Internal holding any error kind that has an ErrorRender.
template <class E>
BaseError internal_error_of(E&& error, std::string origin) {
    return BaseError{BaseError::Internal{AnyError(std::forward<E>(error)), std::move(origin)}};
}

struct MojangError {
    struct LwjglFixNotFound {
        std::string version;
    };
    std::variant<BaseError, LwjglFixNotFound> value;

    // Base(VersionNotFound { version: "1.20.1" }), LwjglFixNotFound { version: "1.8.9" }
    std::string debug() const;
};

}  // namespace mossbell
