#pragma once
// The thread that runs the event loop: window operations and command dispatch happen there,
// other threads post work to it.

#include <functional>

namespace app {

class MainThread {
public:
    virtual ~MainThread() = default;
    virtual void post(std::function<void()> work) = 0;
};

}  // namespace app
