/*
 * Passes an id through the platform's path-segment encoder and turns a refusal into a Network
 * error that quotes the id as it was given.
 */
#include "modplatform/client/path_segment.hpp"

#include "platform/url_encoding.hpp"

namespace modplatform {

PackResult<std::string> path_segment(std::string_view id) {
    auto segment = platform::encode_path_segment(id);
    if (!segment) {
        return std::unexpected(
            PackwizError::network("'" + std::string(id) + "' cannot stand in an address"));
    }
    return std::move(*segment);
}

}  // namespace modplatform
