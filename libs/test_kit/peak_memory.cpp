/*
 * Measures how far the process's resident size climbs while a callback runs, from the kernel's own
 * counters. The peak counter is reset first, the current size taken as the base, and the peak read
 * once the work is over. With a ceiling, a second thread samples the size beside the work.
 */
#include "test_kit/peak_memory.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

namespace test_kit {
namespace {

// A "Vm...:" line of /proc/self/status, in bytes.
std::uint64_t status_bytes(const std::string& key) {
    // The line reads like "VmRSS:   2048 kB": stoull skips the blanks after the key and stops at
    // the unit, so this gives 2048 * 1024 = 2097152.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key)) return std::stoull(line.substr(key.size())) * 1024;
    throw std::runtime_error("no " + key + " in /proc/self/status");
}

}  // namespace

std::uint64_t resident_peak_of(const std::function<void()>& work) {
    return resident_peak_of(work, std::numeric_limits<std::uint64_t>::max());
}

std::uint64_t resident_peak_of(const std::function<void()>& work, std::uint64_t ceiling) {
    {
        // 5: the high-water mark starts again from the current resident size.
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        // Flushed so that a refused write shows in the stream's state before the check.
        reset.flush();
        if (!reset) throw std::runtime_error("cannot reset the peak resident size");
    }
    const std::uint64_t before = status_bytes("VmRSS:");
    std::atomic<bool> done = false;
    std::thread watcher;
    if (ceiling != std::numeric_limits<std::uint64_t>::max()) {
        watcher = std::thread([&] {
            while (!done) {
                const std::uint64_t now = status_bytes("VmRSS:");
                // The sizes are unsigned: without the first test, a size fallen below the base
                // would wrap to a huge rise.
                if (now > before && now - before > ceiling) {
                    std::fprintf(stderr,
                                 "resident size rose by %llu MiB, past the ceiling of %llu MiB: "
                                 "ended here\n",
                                 static_cast<unsigned long long>((now - before) >> 20),
                                 static_cast<unsigned long long>(ceiling >> 20));
                    std::fflush(stderr);
                    std::_Exit(1);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    work();
    done = true;
    if (watcher.joinable()) watcher.join();
    const std::uint64_t peak = status_bytes("VmHWM:");
    return peak > before ? peak - before : 0;
}

}  // namespace test_kit
