#pragma once
// The sessions of the Microsoft accounts that have signed in, kept in msa_accounts.json in the
// data folder: one record per account, found by the player's UUID. The file is compact JSON of
// mode 0600; its tokens are stored protected for the current user and held clear in memory.

#include <cstdio>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "mossbell/msa/msa_account.hpp"
#include "uuid/uuid.hpp"
#include "uuid/uuid_json.hpp"

namespace json {
class Writer;
}  // namespace json

namespace mossbell {

// A saved session is the session itself, field for field; only its file form protects tokens.
using DatabaseDataAccount = MsaAccount;

struct DatabaseData {
    std::vector<DatabaseDataAccount> accounts;
    friend bool operator==(const DatabaseData&, const DatabaseData&) = default;
};

struct DatabaseError {
    enum class Kind { Io, Corrupted, WriteFailed };
    Kind kind = Kind::Io;
    std::error_code io;  // Io
    std::string detail;  // WriteFailed: why the new content could not be made

    // "Io(<system text>)", "Corrupted", "WriteFailed" or "WriteFailed(<detail>)".
    std::string to_string() const;
};

// A token as the file holds it: written protected, never clear (a value that cannot be
// protected is written empty). Read: a protected value is unprotected, a clear one from an
// earlier version taken as it is, and one that does not unprotect (the key missing for a while
// or replaced since, another user's key, damage) is kept as the stored text, still protected
// (platform::is_protected tells it), so that writing the list back keeps that session for the
// day its key returns. Look-up and remove hand such a token out empty: only that session has
// to sign in again, and a stored text is never sent as a token.
struct ProtectedToken {
    template <class S>
    static json::ReadResult<void> read(S& src, std::string& out);
    static void write(json::Writer& w, const std::string& v);
};

// The whole file with the account-database reader: only white space may follow the value;
// errors carry no path. Reads through an 8 KiB buffer from the file's current position. Tokens
// that do not unprotect keep their stored text (ProtectedToken).
json::ReadResult<DatabaseData> read_DatabaseData(std::FILE* file);
json::ReadResult<DatabaseData> parse_DatabaseData(std::string_view text);
// The file's bytes: compact, keys in declaration order, tokens protected, no final line break.
// Fails with WriteFailed when the tokens cannot be protected.
std::expected<std::string, DatabaseError> serialize_DatabaseData(const DatabaseData& data);
// For logs and diagnostics: the same layout with every non-empty token as "<redacted>".
std::string redacted_text(const DatabaseData& data);

// What the database's temporary files are named after: its file name without the extension, as
// in "msa_accounts.tmp-<pid>-<nanoseconds>", written beside it and renamed over it.
std::string database_temp_stem(const std::filesystem::path& file);

// The first record of that UUID; none when the file or the record does not exist. A file that
// does not read (an empty one included) is Corrupted. A token that does not unprotect is empty.
std::expected<std::optional<DatabaseDataAccount>, DatabaseError> load_database_account(
    const std::filesystem::path& file, const uuid::Uuid& id);
// Replaces the first record of the account's UUID in place, or appends it. An empty or
// unreadable file is replaced by one holding just this record. Creates the folder and file.
// The other records are written back with their tokens as stored, even those that do not
// unprotect now.
std::expected<void, DatabaseError> store_database_account(const std::filesystem::path& file,
                                                          const DatabaseDataAccount& account);
// Takes the first record of that UUID out and answers it (a token that does not unprotect
// empty); none, and nothing written, when the file is empty, unreadable or has no such record
// (a missing file is created empty).
std::expected<std::optional<DatabaseDataAccount>, DatabaseError> remove_database_account(
    const std::filesystem::path& file, const uuid::Uuid& id);

}  // namespace mossbell

template <>
struct json::Record<mossbell::DatabaseDataAccount> {
    using T = mossbell::DatabaseDataAccount;
    static constexpr std::string_view name = "DatabaseDataAccount";
    static constexpr auto fields = std::tuple{
        field("app_id", &T::app_id, Presence::Required),
        field<mossbell::ProtectedToken>("refresh_token", &T::refresh_token, Presence::Required),
        field<mossbell::ProtectedToken>("access_token", &T::access_token, Presence::Required),
        field("uuid", &T::uuid, Presence::Required),
        field("username", &T::username, Presence::Required),
        field("xuid", &T::xuid, Presence::Required)};
};

template <>
struct json::Record<mossbell::DatabaseData> {
    using T = mossbell::DatabaseData;
    static constexpr std::string_view name = "DatabaseData";
    static constexpr auto fields = std::tuple{field("accounts", &T::accounts, Presence::Required)};
};
