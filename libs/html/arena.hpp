#pragma once
// The per-parse arena that gumbo allocates from. It enforces the parse budget from inside the
// allocator and frees everything at once, so neither an abandoned nor a finished parse needs
// gumbo's own tree destruction.

#include <chrono>
#include <csetjmp>
#include <cstddef>

struct GumboInternalOutput;

namespace html::detail {

struct Block;

struct Arena {
    Arena(std::size_t max_bytes, std::chrono::nanoseconds max_time);
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    Block* blocks = nullptr;  // every live allocation, newest first
    std::size_t live_bytes = 0;
    std::size_t max_bytes;
    std::chrono::steady_clock::time_point deadline;
    std::jmp_buf* escape = nullptr;  // set while gumbo runs
};

// Runs gumbo over `data` with its allocations in `arena`. Gives the output, or null when the
// budget ran out; the arena then holds whatever gumbo had built, to be freed with it.
GumboInternalOutput* parse_in_arena(Arena& arena, const char* data, std::size_t size,
                                    bool fragment);

}  // namespace html::detail
