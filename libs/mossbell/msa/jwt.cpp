#include "mossbell/msa/jwt.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace mossbell {

namespace {

int base64url_digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

std::optional<std::string> base64url_decode(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const int d = base64url_digit(c);
        if (d < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(d);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xff);
        }
    }
    // The bits left over must be zero, as a canonical encoder writes them.
    if ((bits & ((1u << count) - 1)) != 0) return std::nullopt;
    return out;
}

std::expected<nlohmann::json, std::string> segment_object(std::string_view segment,
                                                          std::string_view name) {
    auto text = base64url_decode(segment);
    if (!text) return std::unexpected(std::string(name) + " is not base64url");
    auto value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::unexpected(std::string(name) + " is not a JSON object");
    return value;
}

}  // namespace

std::expected<std::string, std::string> jwt_claims(std::string_view token, std::int64_t now,
                                                   std::int64_t leeway) {
    std::vector<std::string_view> segments;
    for (std::size_t start = 0;;) {
        const std::size_t dot = token.find('.', start);
        segments.push_back(token.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (segments.size() != 3) return std::unexpected("the token does not have three segments");
    auto header = segment_object(segments[0], "the header segment");
    if (!header) return std::unexpected(std::move(header.error()));
    auto claims = segment_object(segments[1], "the claims segment");
    if (!claims) return std::unexpected(std::move(claims.error()));
    const auto exp = claims->find("exp");
    if (exp == claims->end()) return std::unexpected("missing claim `exp`");
    if (!exp->is_number()) return std::unexpected("claim `exp` is not a number");
    const double expires = exp->get<double>();
    if (!std::isfinite(expires) || expires < static_cast<double>(now - leeway)) {
        return std::unexpected("the token has expired");
    }
    return *base64url_decode(segments[1]);
}

}  // namespace mossbell
