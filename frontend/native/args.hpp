#pragma once
// Reading a command's arguments through the record codec, with the standard failure texts:
// "invalid args `{key}` for command `{command}`: {reason}".

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "json/codec.hpp"
#include "json/value.hpp"
#include "vexora-core/arg_error.hpp"

namespace native {

class Args {
public:
    Args(std::string_view command, const json::Value& args, bool bytes_payload)
        : command_(command), args_(args), bytes_(bytes_payload) {}

    std::string_view command() const { return command_; }
    const json::Value& raw() const { return args_; }
    bool bytes_payload() const { return bytes_; }

    // A key that must be there; read as T.
    template <class T>
    std::expected<T, std::string> required(std::string_view key) const {
        if (auto refused = bytes_refusal(key)) return std::unexpected(*refused);
        const json::Value* v = find(key);
        if (v == nullptr) return std::unexpected(fail(key, vexora::missing_key(command_, key)));
        return read<T>(key, *v);
    }

    // Absent or null is none.
    template <class T>
    std::expected<std::optional<T>, std::string> optional(std::string_view key) const {
        if (auto refused = bytes_refusal(key)) return std::unexpected(*refused);
        const json::Value* v = find(key);
        if (v == nullptr || v->is_null()) return std::optional<T>();
        auto r = read<T>(key, *v);
        if (!r) return std::unexpected(r.error());
        return std::optional<T>(std::move(*r));
    }

private:
    const json::Value* find(std::string_view key) const {
        return args_.kind() == json::Value::Kind::Object ? args_.find(key) : nullptr;
    }
    std::string fail(std::string_view key, std::string_view reason) const {
        return vexora::invalid_args(key, command_, reason);
    }
    std::optional<std::string> bytes_refusal(std::string_view key) const;
    template <class T>
    std::expected<T, std::string> read(std::string_view key, const json::Value& v) const {
        auto r = json::read_value<T>(v, json::Origin::Parsed);
        if (!r) return std::unexpected(fail(key, r.error().to_string()));
        return std::move(*r);
    }

    std::string_view command_;
    const json::Value& args_;
    bool bytes_;
};

}  // namespace native
