/*
 * Rethrows the exception being handled to learn its type, which a catch-all handler hides.
 */
#include "runtime/run_blocking.hpp"

#include <exception>

namespace runtime {

std::string current_exception_text() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return std::string(kUnknownExceptionText);
    }
}

}  // namespace runtime
