#include "vexora-core/schematic_convert/legacy_blocks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "json/value.hpp"
#include "nbt/gunzip.hpp"
#include "platform/base64.hpp"

namespace vexora {

// legacy_mappings.json gzipped, as Base64 text with a closing line break; made by the build
// (see CMakeLists.txt).
std::string_view legacy_mappings_base64();

namespace {

// The table's states of one block name, lowest code first, and every property any of them
// carries.
struct NamedStates {
    std::vector<std::pair<LegacyCode, BlockState>> states;
    std::unordered_set<std::string> carried;
};

struct LegacyTables {
    std::map<std::string, std::string, std::less<>> by_key;
    std::unordered_map<std::string, LegacyCode>
        by_state;  // canonical state text to its lowest code
    std::unordered_map<std::string, NamedStates> by_name;
};

[[noreturn]] void broken_build(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::optional<std::uint8_t> byte_number(std::string_view digits) {
    unsigned value = 0;
    const char* end = digits.data() + digits.size();
    const auto [at, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || at != end || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// "id:data", both decimal and below 256.
std::optional<LegacyCode> parse_key(std::string_view key) {
    const auto colon = key.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto id = byte_number(key.substr(0, colon));
    const auto data = byte_number(key.substr(colon + 1));
    if (!id || !data) return std::nullopt;
    return LegacyCode{*id, *data};
}

bool lower(LegacyCode a, LegacyCode b) { return a.id != b.id ? a.id < b.id : a.data < b.data; }

// Far above the table's size: only a broken build reaches it.
constexpr std::size_t kMaxJson = std::size_t{16} << 20;

LegacyTables decode() {
    std::string_view text = legacy_mappings_base64();
    if (text.ends_with('\n')) text.remove_suffix(1);
    const auto gzipped = platform::decode_base64(text);
    if (!gzipped) broken_build("embedded legacy schematic mappings are valid base64");
    const auto json_text = nbt::gunzip(*gzipped, kMaxJson);
    if (!json_text) broken_build("embedded legacy schematic mappings are valid gzip");

    constexpr const char* kInvalid = "embedded legacy schematic mappings are valid JSON";
    auto parsed = json::parse_value(*json_text);
    if (!parsed) broken_build(kInvalid);
    const json::Value* blocks = parsed->find("blocks");
    if (blocks == nullptr || blocks->kind() != json::Value::Kind::Object) broken_build(kInvalid);

    LegacyTables tables;
    for (const json::Member& member : blocks->members()) {
        if (member.value.kind() != json::Value::Kind::String) broken_build(kInvalid);
        tables.by_key.insert_or_assign(member.key, member.value.as_string());
    }
    for (const auto& [key, value] : tables.by_key) {
        const auto code = parse_key(key);
        if (!code) continue;
        BlockState state = parse_block_state(value);
        // A state listed under several codes writes as the lowest of them.
        auto [at, fresh] = tables.by_state.try_emplace(block_state_text(state), *code);
        if (!fresh && lower(*code, at->second)) at->second = *code;
        NamedStates& named = tables.by_name[state.name];
        for (const auto& property : state.properties) named.carried.insert(property.first);
        named.states.emplace_back(*code, std::move(state));
    }
    for (auto& [name, named] : tables.by_name)
        std::ranges::sort(named.states, lower, &std::pair<LegacyCode, BlockState>::first);
    return tables;
}

const LegacyTables& tables() {
    static const LegacyTables decoded = decode();
    return decoded;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& legacy_block_table() {
    return tables().by_key;
}

std::optional<BlockState> legacy_state(LegacyCode code) {
    const auto& table = tables().by_key;
    const auto at = table.find(fmt::format("{}:{}", code.id, code.data));
    if (at == table.end()) return std::nullopt;
    return parse_block_state(at->second);
}

std::optional<LegacyCode> legacy_code(const BlockState& state) {
    const auto& reverse = tables().by_state;
    const auto at = reverse.find(block_state_text(state));
    if (at == reverse.end()) return std::nullopt;
    return at->second;
}

std::optional<LegacyCode> closest_legacy_code(const BlockState& state) {
    if (auto code = legacy_code(state)) return code;
    if (auto code = legacy_code(BlockState{state.name, {}})) return code;
    const auto& by_name = tables().by_name;
    const auto named = by_name.find(state.name);
    if (named == by_name.end()) return std::nullopt;
    // Properties the legacy game never had (`waterlogged`) would make every state disagree, so
    // only the ones the table's states of this name carry are compared. A block the legacy
    // game stored in two halves (doors, tall plants) keeps its cell's half before anything
    // else agrees: each half's codes carry other properties (a door's lower half its facing,
    // its upper half its hinge), so a count alone would often pick the other half.
    const auto half = state.properties.find("half");
    const bool halves = half != state.properties.end() && named->second.carried.contains("half");
    const auto closeness = [&](const BlockState& candidate) {
        int count = 0;
        for (const auto& [key, value] : state.properties) {
            if (!named->second.carried.contains(key)) continue;
            const auto at = candidate.properties.find(key);
            if (at != candidate.properties.end() && at->second == value) ++count;
        }
        bool same_half = false;
        if (halves) {
            const auto at = candidate.properties.find("half");
            same_half = at != candidate.properties.end() && at->second == half->second;
        }
        return std::pair{same_half, count};
    };
    // Lowest code first, so that only a strictly closer one replaces the best so far.
    std::optional<LegacyCode> best;
    std::pair<bool, int> closest{false, -1};
    for (const auto& [code, candidate] : named->second.states) {
        if (const auto score = closeness(candidate); score > closest) {
            closest = score;
            best = code;
        }
    }
    return best;
}

}  // namespace vexora
