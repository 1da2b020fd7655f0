#include "html/arena.hpp"

#include <gumbo.h>

#include <cstdlib>

namespace html::detail {

// Each allocation carries a header linking it into the arena, padded so the payload keeps
// malloc's alignment.
struct alignas(std::max_align_t) Block {
    Block* previous;
    Block* next;
    std::size_t size;
};

Arena::Arena(std::size_t max_bytes_, std::chrono::nanoseconds max_time)
    : max_bytes(max_bytes_), deadline(std::chrono::steady_clock::now() + max_time) {}

Arena::~Arena() {
    Block* block = blocks;
    while (block != nullptr) {
        Block* next = block->next;
        std::free(block);
        block = next;
    }
}

namespace {

// Called from gumbo's C frames. Past the budget it longjmps back to parse_in_arena: nothing in
// this function, in gumbo, or in parse_in_arena after its setjmp may own a destructor.
void* arena_allocate(void* userdata, std::size_t size) {
    auto* arena = static_cast<Arena*>(userdata);
    std::size_t total = sizeof(Block) + size;
    bool over = total < size || arena->live_bytes + total > arena->max_bytes ||
                std::chrono::steady_clock::now() > arena->deadline;
    void* memory = over ? nullptr : std::malloc(total);
    if (memory == nullptr) {
        if (arena->escape == nullptr) std::abort();
        std::longjmp(*arena->escape, 1);
    }
    auto* block = static_cast<Block*>(memory);
    block->previous = nullptr;
    block->next = arena->blocks;
    block->size = total;
    if (arena->blocks != nullptr) arena->blocks->previous = block;
    arena->blocks = block;
    arena->live_bytes += total;
    return block + 1;
}

void arena_free(void* userdata, void* pointer) {
    if (pointer == nullptr) return;
    auto* arena = static_cast<Arena*>(userdata);
    Block* block = static_cast<Block*>(pointer) - 1;
    if (block->previous != nullptr) {
        block->previous->next = block->next;
    } else {
        arena->blocks = block->next;
    }
    if (block->next != nullptr) block->next->previous = block->previous;
    arena->live_bytes -= block->size;
    std::free(block);
}

}  // namespace

GumboInternalOutput* parse_in_arena(Arena& arena, const char* data, std::size_t size,
                                    bool fragment) {
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = arena_allocate;
    options.deallocator = arena_free;
    options.userdata = &arena;
    // Parse errors are never read, and gumbo copies the stack of open elements into each one,
    // which costs memory quadratic in the nesting depth.
    options.max_errors = 0;
    if (fragment) {
        options.fragment_context = GUMBO_TAG_BODY;
        options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    }
    std::jmp_buf escape;
    arena.escape = &escape;
    if (setjmp(escape) != 0) {
        arena.escape = nullptr;
        return nullptr;
    }
    GumboOutput* output = gumbo_parse_with_options(&options, data, size);
    arena.escape = nullptr;
    return output;
}

}  // namespace html::detail
