#pragma once
// A request body made as it is sent, for one too large to hold a second time (an upload that
// would otherwise sit in memory both as its text and as its encoding).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace platform {

struct HttpBodySource {
    std::uint64_t size = 0;  // the whole body's length, announced before it is sent
    // Fills the buffer with the bytes that follow and answers how many; 0 only at the end.
    std::function<std::size_t(std::span<char>)> next;
    // Goes back to the first byte, for a redirect that sends the body again.
    std::function<void()> restart;
};

}  // namespace platform
