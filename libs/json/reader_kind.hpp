#pragma once
// Where a document of the game's formats comes from decides what its errors name and what may
// follow its top-level value.

#include "json/codec.hpp"

namespace json {

enum class ReaderKind {
    File,             // errors name the path; what follows the value is not read
    ArchiveEntry,     // likewise, for one entry of an installer archive
    Body,             // an HTTP body: only white space may follow
    CacheRecord,      // the download cache record: only white space may follow
    AccountDatabase,  // the Microsoft account database: only white space may follow
};

constexpr TextOptions text_options(ReaderKind kind) {
    bool tracked = kind == ReaderKind::File || kind == ReaderKind::ArchiveEntry;
    return TextOptions{tracked, tracked};
}

}  // namespace json
