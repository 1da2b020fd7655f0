#pragma once
// Reading a command's arguments through the record codec, with the standard failure texts:
// "invalid args `{key}` for command `{command}`: {reason}".

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "json/codec.hpp"
#include "json/record.hpp"
#include "json/value.hpp"
#include "vexora-core/core/arg_error.hpp"

namespace app {

// The keys a handler reads, in the order its command lists them: `key<T>` must be there,
// `optional_key<T>` may be absent or null.
template <class T>
struct Key {
    using Value = T;
    std::string_view name;
};
template <class T>
struct OptionalKey {
    using Value = std::optional<T>;
    std::string_view name;
};
// The codec of an argument field read whole by a reader of parsed values, whose failure text is
// the reason of the argument's failure (the export records' readers).
template <class T, std::expected<T, std::string> (*Reader)(const json::Value&)>
struct ValueReaderCodec {
    static std::expected<T, std::string> read_whole(const json::Value& v) { return Reader(v); }
};
template <class C>
concept ReadsWhole = requires(const json::Value& v) { C::read_whole(v); };

template <class T>
constexpr Key<T> key(std::string_view name) {
    return {name};
}
template <class T>
constexpr OptionalKey<T> optional_key(std::string_view name) {
    return {name};
}

class Args {
public:
    Args(std::string_view command, const json::Value& args, bool bytes_payload)
        : command_(command), args_(args), bytes_(bytes_payload) {}

    std::string_view command() const { return command_; }
    const json::Value& raw() const { return args_; }
    bool bytes_payload() const { return bytes_; }

    // A key's value for a reader of the handler's own: nullptr when absent, or the standard
    // failure of a bytes payload or of a key given twice. (The record readers refuse a key given
    // twice inside a value as they do in a file.)
    std::expected<const json::Value*, std::string> lookup(std::string_view key) const;

    // Every key in one step: the values in the order given, or the failure of the first key that
    // cannot be read (later keys are not looked at).
    //   auto read = args.read(key<std::string>("instanceId"), optional_key<bool>("value"));
    //   if (!read) return fail(read.error());
    //   auto& [id, value] = *read;
    template <class... K>
    std::expected<std::tuple<typename K::Value...>, std::string> read(const K&... keys) const {
        std::tuple<typename K::Value...> values;
        std::string failure;
        bool all = read_each(values, failure, std::index_sequence_for<K...>{}, keys...);
        if (!all) return std::unexpected(std::move(failure));
        return values;
    }

    // The command's argument record in one step: its fields in table order, each read as a key
    // above (a required field as `key`, any other as `optional_key`, which keeps the member's
    // default when absent or null), or the failure of the first field that cannot be read.
    template <class R>
    std::expected<R, std::string> read_record() const {
        R out{};
        std::string failure;
        bool all =
            std::apply([&](const auto&... f) { return (read_field(f, out, failure) && ...); },
                       json::Record<R>::fields);
        if (!all) return std::unexpected(std::move(failure));
        return out;
    }

private:
    template <class F, class R>
    bool read_field(const F& field, R& out, std::string& failure) const {
        using M = typename F::member_type;
        auto v = lookup(field.key);
        if (!v) {
            failure = std::move(v.error());
            return false;
        }
        const bool required = field.presence == json::Presence::Required;
        if (*v == nullptr && required) {
            failure = fail(field.key, vexora::missing_key(command_, field.key));
            return false;
        }
        if (*v == nullptr || (!required && (*v)->is_null())) return true;
        if constexpr (ReadsWhole<typename F::codec>) {
            auto r = F::codec::read_whole(**v);
            if (!r) {
                failure = fail(field.key, r.error());
                return false;
            }
            out.*(field.member) = std::move(*r);
        } else {
            auto r = json::read_value<M, typename F::codec>(**v, json::Origin::Parsed);
            if (!r) {
                failure = fail(field.key, r.error().to_string());
                return false;
            }
            out.*(field.member) = std::move(*r);
        }
        return true;
    }

    // A key that must be there; read as T.
    template <class T>
    std::expected<T, std::string> required(std::string_view key) const {
        auto v = lookup(key);
        if (!v) return std::unexpected(std::move(v.error()));
        if (*v == nullptr) return std::unexpected(fail(key, vexora::missing_key(command_, key)));
        return read_value<T>(key, **v);
    }

    // Absent or null is none.
    template <class T>
    std::expected<std::optional<T>, std::string> optional(std::string_view key) const {
        auto v = lookup(key);
        if (!v) return std::unexpected(std::move(v.error()));
        if (*v == nullptr || (*v)->is_null()) return std::optional<T>();
        auto r = read_value<T>(key, **v);
        if (!r) return std::unexpected(r.error());
        return std::optional<T>(std::move(*r));
    }

    template <class T>
    bool read_one(const Key<T>& k, T& out, std::string& failure) const {
        auto r = required<T>(k.name);
        if (!r)
            failure = std::move(r.error());
        else
            out = std::move(*r);
        return r.has_value();
    }
    template <class T>
    bool read_one(const OptionalKey<T>& k, std::optional<T>& out, std::string& failure) const {
        auto r = optional<T>(k.name);
        if (!r)
            failure = std::move(r.error());
        else
            out = std::move(*r);
        return r.has_value();
    }
    template <class Tuple, std::size_t... I, class... K>
    bool read_each(Tuple& values, std::string& failure, std::index_sequence<I...>,
                   const K&... keys) const {
        return (read_one(keys, std::get<I>(values), failure) && ...);
    }

    std::string fail(std::string_view key, std::string_view reason) const {
        return vexora::invalid_args(key, command_, reason);
    }
    template <class T>
    std::expected<T, std::string> read_value(std::string_view key, const json::Value& v) const {
        auto r = json::read_value<T>(v, json::Origin::Parsed);
        if (!r) return std::unexpected(fail(key, r.error().to_string()));
        return std::move(*r);
    }

    std::string_view command_;
    const json::Value& args_;
    bool bytes_;
};

}  // namespace app
