#include "vexora-core/core/loader.hpp"

#include <optional>

#include "json/codec.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

constexpr std::array<std::string_view, 3> kChannels{"stable", "unstable", "exact"};
constexpr std::string_view kExpecting = "adjacently tagged enum LoaderVersion";
constexpr std::array<std::string_view, 2> kUnitExpecting{"unit variant LoaderVersion::Stable",
                                                         "unit variant LoaderVersion::Unstable"};

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

template <class S>
json::ReadResult<void> read_content(S& src, std::size_t channel, vexora::LoaderVersion& out) {
    if (channel == 2) return json::Codec<std::string>::read(src, out.version);
    if (src.peek() != json::Peek::Null)
        return std::unexpected(src.invalid_type(kUnitExpecting[channel]));
    return src.null();
}

template <class T>
json::ReadResult<T> read_whole_text(std::string_view text) {
    return json::read_text<T>(text);
}

}  // namespace

LoaderKind parse_loader(std::string_view text) {
    std::string t = ascii_lower(text);
    if (t == "neoforge" || t == "neo_forge") return LoaderKind::NeoForge;
    if (t == "forge") return LoaderKind::Forge;
    if (t == "fabric") return LoaderKind::Fabric;
    if (t == "quilt") return LoaderKind::Quilt;
    return LoaderKind::Vanilla;
}

LoaderVersion parse_loader_version(std::string_view text) {
    std::string t = ascii_lower(trim_unicode(text));
    if (t.empty() || t == "stable" || t == "latest" || t == "recommended")
        return LoaderVersion::stable();
    if (t == "unstable" || t == "snapshot" || t == "latest-unstable")
        return LoaderVersion::unstable();
    return LoaderVersion::exact(std::move(t));
}

json::ReadResult<LoaderKind> deserialize_LoaderKind(std::string_view text) {
    return read_whole_text<LoaderKind>(text);
}
json::ReadResult<LoaderKind> deserialize_LoaderKind_from_value(const json::Value& value) {
    return json::read_value<LoaderKind>(value);
}
json::ReadResult<LoaderVersion> deserialize_LoaderVersion(std::string_view text) {
    return read_whole_text<LoaderVersion>(text);
}
json::ReadResult<LoaderVersion> deserialize_LoaderVersion_from_value(const json::Value& value) {
    return json::read_value<LoaderVersion>(value);
}

}  // namespace vexora

namespace json {

template <class S>
ReadResult<void> Codec<vexora::LoaderVersion>::read(S& src, vexora::LoaderVersion& out) {
    using vexora::LoaderVersion;
    Peek p = src.peek();
    if (p == Peek::Array) {
        if (auto r = src.begin_seq(); !r) return r;
        if (auto r = require_element(src, 0, vexora::kExpecting); !r) return r;
        auto channel = read_identifier(src, std::span<const std::string_view>(vexora::kChannels));
        if (!channel) return std::unexpected(channel.error());
        if (auto r = require_element(src, 1, vexora::kExpecting); !r) return r;
        LoaderVersion v{static_cast<LoaderVersion::Channel>(*channel), {}};
        if (auto r = vexora::read_content(src, *channel, v); !r) return r;
        if (auto r = src.end_seq(); !r) return r;
        out = std::move(v);
        return {};
    }
    if (p != Peek::Object) return std::unexpected(src.invalid_type(vexora::kExpecting));

    // The content may come before the channel: it is then held until the channel is known.
    std::optional<std::size_t> channel;
    std::optional<Value> pending;
    bool have_value = false;
    LoaderVersion v;
    if (auto r = src.begin_map(); !r) return r;
    std::string key;
    for (;;) {
        auto more = src.next_key(key);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        if (key == "channel") {
            if (channel) {
                src.settle();
                return std::unexpected(src.here(msg::duplicate_field("channel")));
            }
            if (auto r = src.enter_value(); !r) return r;
            auto c = read_enum_index(src, std::span<const std::string_view>(vexora::kChannels));
            if (!c) return std::unexpected(c.error());
            channel = *c;
            if (pending) {
                ValueSource held(*pending, Origin::Buffered);
                if (auto r = vexora::read_content(held, *channel, v); !r)
                    return std::unexpected(src.fix(r.error()));
                pending.reset();
            }
        } else if (key == "value") {
            if (have_value) {
                src.settle();
                return std::unexpected(src.here(msg::duplicate_field("value")));
            }
            have_value = true;
            if (auto r = src.enter_value(); !r) return r;
            if (channel) {
                if (auto r = vexora::read_content(src, *channel, v); !r) return r;
            } else {
                auto held = src.buffer(false);
                if (!held) return std::unexpected(held.error());
                pending = std::move(*held);
            }
        } else {
            if (auto r = src.enter_value(); !r) return r;
            if (auto r = src.skip(); !r) return r;
        }
    }
    if (auto r = src.end_map(); !r) return r;
    if (!channel) return std::unexpected(src.here(msg::missing_field("channel")));
    if (*channel == 2 && !have_value) return std::unexpected(src.here(msg::missing_field("value")));
    v.channel = static_cast<LoaderVersion::Channel>(*channel);
    if (v.channel != LoaderVersion::Channel::Exact) v.version.clear();
    out = std::move(v);
    return {};
}

void Codec<vexora::LoaderVersion>::write(Writer& w, const vexora::LoaderVersion& v) {
    w.begin_object();
    w.key("channel");
    w.string(vexora::kChannels[static_cast<std::size_t>(v.channel)]);
    if (v.channel == vexora::LoaderVersion::Channel::Exact) {
        w.key("value");
        w.string(v.version);
    }
    w.end_object();
}

template ReadResult<void> Codec<vexora::LoaderVersion>::read<TextSource>(TextSource&,
                                                                         vexora::LoaderVersion&);
template ReadResult<void> Codec<vexora::LoaderVersion>::read<ValueSource>(ValueSource&,
                                                                          vexora::LoaderVersion&);

}  // namespace json
