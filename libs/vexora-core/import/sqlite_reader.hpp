#pragma once
// Read-only queries on another program's SQLite database: opened without ever creating it,
// waiting up to five seconds while its owner holds a lock.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vexora::import_detail {

class SqliteQuery;

class SqliteReader {
public:
    // None when the path is not UTF-8 or the database cannot be opened.
    static std::optional<SqliteReader> open(const std::filesystem::path& file);
    // None when the statement cannot be prepared (a missing table, a lock held too long).
    std::optional<SqliteQuery> prepare(std::string_view sql);

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    explicit SqliteReader(sqlite3* db) : db_(db) {}
    std::unique_ptr<sqlite3, Close> db_;
};

class SqliteQuery {
public:
    enum class Step { Row, Done, Failed };
    Step step();
    // The column when it holds valid UTF-8 text; none for null, numbers and blobs.
    std::optional<std::string> text(int column) const;

private:
    friend class SqliteReader;
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    explicit SqliteQuery(sqlite3_stmt* stmt) : stmt_(stmt) {}
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

}  // namespace vexora::import_detail
