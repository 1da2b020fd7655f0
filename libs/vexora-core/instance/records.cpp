// Readers and writers of the instance record and its sub-records, all through the one engine.
#include "json/codec.hpp"
#include "json/value.hpp"
#include "vexora-core/core/arg_error.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

namespace {

// Keeps the layout choice in one place for the front-end writers; T is deduced from the argument
// and selects the table that is written.
template <class T>
std::string compact(const T& v) {
    return json::to_text(v, json::Layout::Compact);
}

}  // namespace

// This reader and those below differ only in the type they ask the engine for and in their input:
// read_text parses a document, read_value takes one already parsed.
json::ReadResult<PackSource> deserialize_PackSource(std::string_view text) {
    return json::read_text<PackSource>(text);
}
json::ReadResult<PackSource> deserialize_PackSource_from_value(const json::Value& value) {
    return json::read_value<PackSource>(value);
}

json::ReadResult<QuickPlay> deserialize_QuickPlay(std::string_view text) {
    return json::read_text<QuickPlay>(text);
}
json::ReadResult<QuickPlay> deserialize_QuickPlay_from_value(const json::Value& value) {
    return json::read_value<QuickPlay>(value);
}

// Separates "no target" from "bad target": {} and {"quickPlay": null} give an empty optional,
// {"quickPlay": {"kind": "world", "folder": "w1"}} gives a World, and a world without `folder`
// gives the error text.
std::expected<std::optional<QuickPlay>, std::string> parse_quick_play_arg(const json::Value& args) {
    // Arguments that aren't an object count as no target, not as an error; checking this first
    // means `find` is only called on an object.
    if (args.kind() != json::Value::Kind::Object) return std::nullopt;
    const json::Value* v = args.find("quickPlay");
    // The pointer test must come first, since a missing key yields no value to ask is_null() of.
    if (v == nullptr || v->is_null()) return std::nullopt;
    auto q = deserialize_QuickPlay_from_value(*v);
    // Reached only for a value that is present and not null; the reader's message is wrapped with
    // the argument and command names.
    if (!q) return std::unexpected(invalid_args("quickPlay", "launch", q.error().to_string()));
    return std::optional<QuickPlay>(std::move(*q));
}

// The optional is part of the type being read, so an empty one is a successful result and stays
// distinct from a read error.
json::ReadResult<std::optional<PackShare>> deserialize_PackShare(std::string_view text) {
    return json::read_text<std::optional<PackShare>>(text);
}
json::ReadResult<std::optional<PackShare>> deserialize_PackShare_from_value(
    const json::Value& value) {
    return json::read_value<std::optional<PackShare>>(value);
}
json::ReadResult<SharePackParams> deserialize_SharePackParams(std::string_view text) {
    return json::read_text<SharePackParams>(text);
}
json::ReadResult<SharePackParams> deserialize_SharePackParams_from_value(const json::Value& value) {
    return json::read_value<SharePackParams>(value);
}
json::ReadResult<std::optional<SharedNews>> deserialize_SharedNews(std::string_view text) {
    return json::read_text<std::optional<SharedNews>>(text);
}
json::ReadResult<std::optional<SharedNews>> deserialize_SharedNews_from_value(
    const json::Value& value) {
    return json::read_value<std::optional<SharedNews>>(value);
}
json::ReadResult<ForgeProvider> deserialize_ForgeProvider(std::string_view text) {
    return json::read_text<ForgeProvider>(text);
}
json::ReadResult<ForgeProvider> deserialize_ForgeProvider_from_value(const json::Value& value) {
    return json::read_value<ForgeProvider>(value);
}

std::string serialize_PackShare(const PackShare& share) { return compact(share); }
std::string serialize_SharePackParams(const SharePackParams& params) { return compact(params); }
// Adds to a document the caller is already writing: the key goes first, then the record as its
// value. The writer must be inside an open object, and the layout is the writer's own, not the
// compact one used above.
void serialize_SharePackParams_field(json::Writer& w, std::string_view key,
                                     const SharePackParams& params) {
    w.key(key);
    json::Codec<SharePackParams>::write(w, params);
}

json::ReadResult<Instance> deserialize_Instance(std::string_view text) {
    return json::read_text<Instance>(text);
}
// Uses the same table as the file reader, so an instance sent by the front end needs the same
// Required keys as instance.json.
json::ReadResult<Instance> deserialize_Instance_arg(const json::Value& value) {
    return json::read_value<Instance>(value);
}
std::string serialize_Instance(const Instance& instance) { return compact(instance); }
// Writes the same fields as serialize_Instance; only the layout differs.
std::string serialize_Instance_pretty(const Instance& instance) {
    return json::to_text(instance, json::Layout::Pretty);
}

}  // namespace vexora
