/*
 * Finds the game server behind a host name by asking a DNS-over-HTTPS resolver for its SRV record.
 * lookup_srv sends the request and passes the body to srv_target_from_answer, which walks the JSON
 * answer and lets srv_record read each candidate's data text. Failures along the way collapse into
 * an empty optional, so a caller cannot tell a time-out from a host without a record.
 */
#include "vexora-core/server_ping/srv_lookup.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

#include "json/value.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/server_ping/server_address.hpp"

namespace vexora {

namespace {

constexpr std::uint64_t kSrvType = 33;

// Percent-encodes all but the unreserved characters, so a plain host name goes unchanged.
std::string query_value(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes from 0x80 up. A ":" is 0x3A and
    // becomes "%3A".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// The size of a UTF-8 character judged by its first byte alone. A stray continuation byte counts
// as 1, so a walk over malformed text still moves forward.
std::size_t char_length(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The text split at Unicode white space, empty fields dropped.
std::vector<std::string_view> fields_of(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Capped at what is left, so a character cut off at the end cannot carry the position past
        // the text.
        const std::size_t n =
            std::min(char_length(static_cast<unsigned char>(text[i])), text.size() - i);
        if (is_blank(text.substr(i, n))) {
            if (i > start) fields.push_back(text.substr(start, i - start));
            start = i + n;
        }
        i += n;
    }
    if (start < text.size()) fields.push_back(text.substr(start));
    return fields;
}

// Reads priority, weight, port and target: "0 5 25570 mc.example.org." gives mc.example.org and
// 25570. A target of "." is empty once its dot is gone and is refused.
std::optional<SrvTarget> srv_record(std::string_view data) {
    const auto fields = fields_of(data);
    if (fields.size() != 4) return std::nullopt;
    const auto port = parse_port(fields[2]);
    std::string_view target = fields[3];
    while (target.ends_with('.')) target.remove_suffix(1);
    if (!port || target.empty()) return std::nullopt;
    // The target is copied because the view points into JSON that srv_target_from_answer drops on
    // return.
    return SrvTarget{std::string(target), *port};
}

}  // namespace

std::optional<SrvTarget> srv_target_from_answer(std::string_view body) {
    const auto root = json::parse_value(body);
    if (!root || root->kind() != json::Value::Kind::Object) return std::nullopt;
    const json::Value* answer = root->find("Answer");
    if (answer == nullptr || answer->kind() != json::Value::Kind::Array) return std::nullopt;
    for (const json::Value& element : answer->items()) {
        if (element.kind() != json::Value::Kind::Object) continue;
        // Records of other types, such as a CNAME listed ahead of the SRV record, are passed over.
        const json::Value* type = element.find("type");
        if (type == nullptr || type->kind() != json::Value::Kind::Unsigned ||
            type->as_unsigned() != kSrvType)
            continue;
        const json::Value* data = element.find("data");
        // An SRV record without its data text ends the walk.
        if (data == nullptr || data->kind() != json::Value::Kind::String) return std::nullopt;
        // Data that does not read as a record only moves the walk to the next element.
        if (auto target = srv_record(data->as_string())) return target;
    }
    return std::nullopt;
}

std::optional<SrvTarget> lookup_srv(std::string_view host, std::string_view doh_base) {
    platform::HttpClientOptions options;
    options.total_timeout = std::chrono::seconds(4);
    const platform::HttpClient client(std::move(options));
    platform::HttpRequest request;
    request.url = std::string(doh_base) + "/dns-query?name=_minecraft._tcp." + query_value(host) +
                  "&type=SRV";
    request.headers = {{"accept", "application/dns-json"}};
    // The status is not examined: a usable answer is usable whatever it came with.
    auto response = client.send(request);
    if (!response) return std::nullopt;
    return srv_target_from_answer(response->body);
}

}  // namespace vexora
