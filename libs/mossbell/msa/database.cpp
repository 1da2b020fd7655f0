#include "mossbell/msa/database.hpp"

#include <type_traits>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "platform/protection.hpp"

namespace mossbell {

namespace {

constexpr std::string_view kRedacted = "<redacted>";

template <class F>
void write_redacted_field(json::Writer& w, const F& f, const typename F::member_type& value) {
    w.key(f.key);
    if constexpr (std::is_same_v<typename F::codec, ProtectedToken>) {
        w.string(value.empty() ? std::string_view() : kRedacted);
    } else {
        F::codec::write(w, value);
    }
}

}  // namespace

std::string DatabaseError::to_string() const {
    switch (kind) {
        case Kind::Io:
            return "Io(" + io.message() + ")";
        case Kind::Corrupted:
            return "Corrupted";
        case Kind::WriteFailed:
            return detail.empty() ? "WriteFailed" : "WriteFailed(" + detail + ")";
    }
    return {};
}

template <class S>
json::ReadResult<void> ProtectedToken::read(S& src, std::string& out) {
    std::string stored;
    if (auto r = json::Codec<std::string>::read(src, stored); !r) return r;
    auto clear = platform::unprotect(stored);
    out = clear ? std::move(*clear) : std::move(stored);
    return {};
}

void ProtectedToken::write(json::Writer& w, const std::string& v) {
    auto stored = platform::protect(v);
    w.string(stored ? std::string_view(*stored) : std::string_view());
}

template json::ReadResult<void> ProtectedToken::read<json::TextSource>(json::TextSource&,
                                                                       std::string&);
template json::ReadResult<void> ProtectedToken::read<json::ValueSource>(json::ValueSource&,
                                                                        std::string&);

json::ReadResult<DatabaseData> read_DatabaseData(std::FILE* file) {
    return json::read_file<DatabaseData>(file,
                                         json::text_options(json::ReaderKind::AccountDatabase));
}

json::ReadResult<DatabaseData> parse_DatabaseData(std::string_view text) {
    return json::read_text<DatabaseData>(text,
                                         json::text_options(json::ReaderKind::AccountDatabase));
}

std::expected<std::string, DatabaseError> serialize_DatabaseData(const DatabaseData& data) {
    auto failed = [](std::string why) {
        return std::unexpected(DatabaseError{DatabaseError::Kind::WriteFailed, {}, std::move(why)});
    };
    // Protected up front so that a failure ends the write cleanly; the writer's own protect
    // then passes the protected values through unchanged, as protect passes a token kept in
    // its stored form.
    if (auto key = platform::ensure_protection_key(); !key) return failed(key.error());
    DatabaseData stored = data;
    for (auto& account : stored.accounts) {
        for (std::string* token : {&account.refresh_token, &account.access_token}) {
            auto p = platform::protect(*token);
            if (!p) return failed(p.error());
            *token = std::move(*p);
        }
    }
    return json::to_text(stored, json::Layout::Compact);
}

std::string redacted_text(const DatabaseData& data) {
    std::string out;
    json::Writer w(out, json::Layout::Compact);
    w.begin_object();
    w.key(std::get<0>(json::Record<DatabaseData>::fields).key);
    w.begin_array();
    for (const auto& account : data.accounts) {
        w.begin_object();
        std::apply(
            [&](const auto&... f) { (write_redacted_field(w, f, account.*(f.member)), ...); },
            json::Record<DatabaseDataAccount>::fields);
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return out;
}

}  // namespace mossbell
