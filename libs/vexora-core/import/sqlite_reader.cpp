/*
 * Wraps SQLite connections and statements in owning handles and turns error codes into empty
 * optionals or a failed step. A caller opens, prepares, steps, and reads text only while the last
 * step gave Row.
 */
#include "vexora-core/import/sqlite_reader.hpp"

#include <sqlite3.h>

#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"

namespace vexora::import_detail {
namespace {

constexpr int kBusyWaitMs = 5000;

}  // namespace

// The v2 close defers the real close until the last statement is finalized, so a query may outlive
// its reader.
void SqliteReader::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteQuery::Finalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

std::optional<SqliteReader> SqliteReader::open(const std::filesystem::path& file) {
    const std::string name = platform::path_text(file);
    if (!utf8::is_well_formed(name)) return std::nullopt;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    SqliteReader reader(db);  // a failed open still hands out a handle to close
    if (rc != SQLITE_OK) return std::nullopt;
    sqlite3_busy_timeout(db, kBusyWaitMs);
    return reader;
}

std::optional<SqliteQuery> SqliteReader::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    SqliteQuery query(stmt);
    // SQL that is empty or only a comment prepares with SQLITE_OK but no statement.
    if (rc != SQLITE_OK || stmt == nullptr) return std::nullopt;
    return query;
}

SqliteQuery::Step SqliteQuery::step() {
    switch (sqlite3_step(stmt_.get())) {
        case SQLITE_ROW:
            return Step::Row;
        case SQLITE_DONE:
            return Step::Done;
        default:
            return Step::Failed;
    }
}

std::optional<std::string> SqliteQuery::text(int column) const {
    // Checked before the text is fetched, because sqlite3_column_text would convert a number to
    // text.
    if (sqlite3_column_type(stmt_.get(), column) != SQLITE_TEXT) return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    // Asked after the text, so the size counts the UTF-8 bytes.
    const int size = sqlite3_column_bytes(stmt_.get(), column);
    if (bytes == nullptr || size < 0) return std::string();
    std::string out(bytes, static_cast<std::size_t>(size));
    if (!utf8::is_well_formed(out)) return std::nullopt;
    return out;
}

}  // namespace vexora::import_detail
