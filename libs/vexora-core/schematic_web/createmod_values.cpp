/*
 * Reduces the loosely shaped members of a createmod object to plain values, for cards and details
 * alike. The list and author rules both read names through json_text_field, each with its own
 * keys, and the rating rule sends strings and big integers through one number parser. Input that
 * does not fit gives none, or is left out of a list, instead of raising an error.
 */
#include "vexora-core/schematic_web/createmod_values.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

#include "platform/unicode_space.hpp"
#include "vexora-core/schematic/schematic_cache.hpp"

namespace vexora {
namespace {

// Decimal notation, with an optional sign (from_chars alone refuses "+"), "inf" and "nan"
// included; the whole text must be the number.
std::optional<double> parse_number_text(std::string_view text) {
    // "+4.5" is read as "4.5". A second sign has to be refused here, since from_chars would accept
    // what is left of "+-3" as -3.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // A number out of range sets ec, as does empty text; a partial read such as "4.5/5" stops
    // short of the end. Both give none.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> createmod_image_url(const platform::Endpoints& endpoints,
                                               const std::optional<std::string>& id,
                                               std::string_view file) {
    if (file.empty()) return std::nullopt;
    // Tested before the id, because a full address needs neither the id nor the cache base.
    if (file.starts_with("http")) return std::string(file);
    if (!id) return std::nullopt;
    auto base = schematic_cache_base(endpoints);
    if (!base) return std::nullopt;
    return fmt::format("{}/api/files/schematics/{}/{}", *base, *id, file);
}

std::optional<std::string> json_text_field(const json::Value& value,
                                           std::span<const std::string_view> keys) {
    if (value.kind() == json::Value::Kind::String) return value.as_string();
    if (value.kind() != json::Value::Kind::Object) return std::nullopt;
    for (std::string_view key : keys) {
        const json::Value* member = value.find(key);
        // A member of another type, or an empty string, does not end the search: {"name": "",
        // "Name": "Farm"} gives "Farm".
        if (member != nullptr && member->kind() == json::Value::Kind::String &&
            !member->as_string().empty())
            return member->as_string();
    }
    return std::nullopt;
}

std::vector<std::string> json_name_list(std::span<const json::Value> values) {
    static constexpr std::array<std::string_view, 2> kNameKeys{"name", "Name"};
    std::vector<std::string> names;
    for (const json::Value& v : values) {
        if (v.kind() != json::Value::Kind::Object && v.kind() != json::Value::Kind::String)
            continue;
        auto name = json_text_field(v, kNameKeys);
        // json_text_field hands back an empty string element as it is, so emptiness has to be
        // tested again here.
        if (name && !name->empty()) names.push_back(std::move(*name));
    }
    return names;
}

std::optional<std::string> createmod_author(const std::optional<json::Value>& author) {
    static constexpr std::array<std::string_view, 3> kAuthorKeys{"username", "Username", "name"};
    if (!author) return std::nullopt;
    return json_text_field(*author, kAuthorKeys);
}

std::optional<double> createmod_rating(const json::Value& rating) {
    std::optional<double> number;
    switch (rating.kind()) {
        case json::Value::Kind::String:
            // from_chars does not skip leading white space and the parser refuses trailing text,
            // so " 4.5 " is a number only once trimmed.
            number = parse_number_text(platform::trim_unicode_space(rating.as_string()));
            break;
        case json::Value::Kind::Unsigned:
            number = static_cast<double>(rating.as_unsigned());
            break;
        case json::Value::Kind::Signed:
            number = static_cast<double>(rating.as_signed());
            break;
        case json::Value::Kind::Float:
            number = rating.as_float();
            break;
        case json::Value::Kind::BigInt:
            // A big integer is held as text, so it goes through the same parser as a string.
            number = parse_number_text(rating.as_string());
            break;
        default:
            break;
    }
    // Written as a negated "greater than" so that NaN, which compares false with everything, is
    // refused too; `<= 0` would let it through.
    if (!number || !(*number > 0)) return std::nullopt;
    return number;
}

}  // namespace vexora
