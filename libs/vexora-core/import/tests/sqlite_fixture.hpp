#pragma once
// Databases of the other launcher made in the tests with libsqlite3 itself.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace vexora::import_testing {

// Runs the statements on a new or existing database; a failure fails the test.
inline void run_sql(const std::filesystem::path& file, const std::string& sql) {
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline const char* kProfilesTable =
    "CREATE TABLE profiles (path TEXT, name TEXT, icon_path TEXT, game_version TEXT, mod_loader "
    "TEXT,"
    " mod_loader_version TEXT, groups TEXT, linked_project_id TEXT, linked_version_id TEXT);";

}  // namespace vexora::import_testing
