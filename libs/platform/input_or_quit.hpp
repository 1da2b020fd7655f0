#pragma once
// Standard input read alongside the quit signals (SIGTERM and SIGINT), for a program driven
// through its standard input that quits on them as a window quits.

#include <cstdint>
#include <expected>
#include <string>
#include <system_error>

namespace platform {

class InputOrQuit {
public:
    // Blocks the quit signals in the calling thread and takes them here instead. Before any
    // thread starts: the threads started later inherit the blocked signals, and children start
    // with none blocked.
    static std::expected<InputOrQuit, std::error_code> open();

    InputOrQuit(InputOrQuit&& other) noexcept;
    InputOrQuit& operator=(InputOrQuit&& other) noexcept;
    InputOrQuit(const InputOrQuit&) = delete;
    InputOrQuit& operator=(const InputOrQuit&) = delete;
    ~InputOrQuit();

    enum class Arrival {
        input,  // bytes were appended
        ended,  // standard input ended, or can no longer be read
        quit,   // a quit signal came; it wins over input that came with it
    };
    // Waits without a bound for standard input or a quit signal; appends what one read gives.
    Arrival wait(std::string& into);

private:
    explicit InputOrQuit(std::intptr_t signals) : signals_(signals) {}
    std::intptr_t signals_ = -1;  // the system's handle of the signals; -1 once moved from
};

}  // namespace platform
