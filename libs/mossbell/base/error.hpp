#pragma once
// What the installers' errors are made of: an owned error of any kind, and the debug rendering
// through which installer errors reach the user (variant name, then the fields in braces or
// the wrapped value in parentheses), so variant and field names are part of what users see.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "json/debug_text.hpp"

namespace mossbell {

// A text between double quotes with '"', '\\' and control characters escaped, as debug
// renderings show texts: "a\"b", "line\n", "\u{1b}" (the one escaper, json/debug_text.hpp).
using json::debug_quoted;
// An optional text as debug renderings show it: Some("1.20.1") or None.
std::string debug_optional(const std::optional<std::string>& text);

// How an error kind shows itself: `text` for people, `debug` inside installer renderings.
// Specialise beside the error type.
template <class E>
struct ErrorRender;

template <>
struct ErrorRender<std::error_code> {
    static std::string text(const std::error_code& e) { return e.message(); }
    // Os { code: 2, message: "No such file or directory" }
    static std::string debug(const std::error_code& e);
};

// A failure known only by its text (a library's message): shown as that text, quoted.
template <>
struct ErrorRender<std::string> {
    static std::string text(const std::string& e) { return e; }
    static std::string debug(const std::string& e) { return debug_quoted(e); }
};

// An owned error of any kind, kept whole so that a caller can still look at it, and shared
// between copies (it never changes once made).
class AnyError {
public:
    template <class E, class D = std::decay_t<E>>
        requires(!std::is_same_v<D, AnyError>)
    explicit AnyError(E&& e) : held_(std::make_shared<const Held<D>>(std::forward<E>(e))) {}

    std::string text() const { return held_->text(); }
    std::string debug() const { return held_->debug(); }
    // The error itself when it is of kind E.
    template <class E>
    const E* get() const {
        auto* h = dynamic_cast<const Held<E>*>(held_.get());
        return h != nullptr ? &h->value : nullptr;
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual std::string text() const = 0;
        virtual std::string debug() const = 0;
    };
    template <class E>
    struct Held final : Base {
        template <class A>
        explicit Held(A&& a) : value(std::forward<A>(a)) {}
        std::string text() const override { return ErrorRender<E>::text(value); }
        std::string debug() const override { return ErrorRender<E>::debug(value); }
        E value;
    };
    std::shared_ptr<const Base> held_;
};

}  // namespace mossbell
