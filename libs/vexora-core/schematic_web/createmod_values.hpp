#pragma once
// The createmod API leaves pictures, authors, categories, tags and ratings without a fixed
// shape; these rules turn them into what cards and details carry. None fails or sends a request.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "platform/endpoints.hpp"

namespace vexora {

// The address of a picture: a `file` that starts with "http" as it is; a bare file name as
// "{cache base}/api/files/schematics/{id}/{file}", joined without escaping. None for an empty
// file, for a bare name without an id, and when the cache service has no address.
std::optional<std::string> createmod_image_url(const platform::Endpoints& endpoints,
                                               const std::optional<std::string>& id,
                                               std::string_view file);

// A string is itself, even when empty. In an object, the first of `keys` whose value is a
// non-empty string. Anything else gives none.
std::optional<std::string> json_text_field(const json::Value& value,
                                           std::span<const std::string_view> keys);

// The names of a list in its order: strings as they are, objects by "name" then "Name";
// empty names and every other element left out.
std::vector<std::string> json_name_list(std::span<const json::Value> values);

// The author's name by "username", "Username" then "name"; none without an author.
std::optional<std::string> createmod_author(const std::optional<json::Value>& author);

// A rating above 0 from a number, or from a string holding one (trimmed of Unicode white
// space); none for anything else, 0, negative values and NaN.
std::optional<double> createmod_rating(const json::Value& rating);

}  // namespace vexora
