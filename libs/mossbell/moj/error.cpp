/*
 * Turns installer failures into the one-line texts that users see. BaseError::debug visits its
 * variant with one overload per alternative, and MojangError::debug either wraps that text in
 * Base(...) or renders its own alternative. Texts are quoted through debug_quoted, while nested
 * errors and batches supply their own debug() text.
 */
#include "mossbell/moj/error.hpp"

#include <fmt/format.h>

namespace mossbell {

namespace {

// There is no catch-all overload, so an alternative added to BaseError does not compile until it
// gets a rendering here. In the format strings {{ and }} print as single braces.
struct BaseRender {
    std::string operator()(const BaseError::HierarchyLoop& v) const {
        return fmt::format("HierarchyLoop {{ version: {} }}", debug_quoted(v.version));
    }
    std::string operator()(const BaseError::VersionNotFound& v) const {
        return fmt::format("VersionNotFound {{ version: {} }}", debug_quoted(v.version));
    }
    std::string operator()(const BaseError::AssetsNotFound& v) const {
        return fmt::format("AssetsNotFound {{ id: {} }}", debug_quoted(v.id));
    }
    std::string operator()(const BaseError::ClientNotFound&) const { return "ClientNotFound"; }
    std::string operator()(const BaseError::LibraryNotFound& v) const {
        return fmt::format("LibraryNotFound {{ name: {} }}", gav_debug(v.name));
    }
    std::string operator()(const BaseError::JvmNotFound& v) const {
        // The number is printed bare, without quotes: 17 gives JvmNotFound { major_version: 17 }.
        return fmt::format("JvmNotFound {{ major_version: {} }}", v.major_version);
    }
    std::string operator()(const BaseError::MainClassNotFound&) const {
        return "MainClassNotFound";
    }
    std::string operator()(const BaseError::DownloadResourcesCancelled&) const {
        return "DownloadResourcesCancelled";
    }
    std::string operator()(const BaseError::Download& v) const {
        return fmt::format("Download {{ batch: {} }}", v.batch.debug());
    }
    // ManifestUnavailable { version: Some("1.21.4"), error: EntryError { ... } }
    std::string operator()(const BaseError::ManifestUnavailable& v) const {
        return fmt::format("ManifestUnavailable {{ version: {}, error: {} }}",
                           debug_optional(v.version), v.error.debug());
    }
    std::string operator()(const BaseError::Internal& v) const {
        return fmt::format("Internal {{ error: {}, origin: {} }}", v.error.debug(),
                           debug_quoted(v.origin));
    }
};

}  // namespace

std::string BaseError::debug() const { return std::visit(BaseRender{}, value); }

std::string ErrorRender<json::JsonReadError>::debug(const json::JsonReadError& e) {
    return fmt::format("Json({})", debug_quoted(e.to_string()));
}

BaseError internal_error(std::string error, std::string origin) {
    return BaseError{BaseError::Internal{AnyError(std::move(error)), std::move(origin)}};
}

std::string MojangError::debug() const {
    // get_if answers null for the other alternative. The variant has just these two, so past this
    // branch the std::get below finds LwjglFixNotFound; a third alternative would need its own
    // branch, or std::get would throw.
    if (const auto* base = std::get_if<BaseError>(&value))
        return fmt::format("Base({})", base->debug());
    return fmt::format("LwjglFixNotFound {{ version: {} }}",
                       debug_quoted(std::get<LwjglFixNotFound>(value).version));
}

}  // namespace mossbell
