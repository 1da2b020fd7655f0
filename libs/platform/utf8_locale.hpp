#pragma once
// The calling thread's character handling set to UTF-8 for a time, whatever the process's own
// locale: libraries that convert text to "the current locale", as libarchive does entry names,
// then give UTF-8.

namespace platform {

// From construction to destruction the calling thread converts text as UTF-8 does; the thread's
// previous setting comes back after. Where the system has no UTF-8 setting, nothing changes.
// Lives on one thread: made and destroyed on the same one, and nested in order.
class ScopedUtf8Locale {
public:
    ScopedUtf8Locale();
    ScopedUtf8Locale(const ScopedUtf8Locale&) = delete;
    ScopedUtf8Locale& operator=(const ScopedUtf8Locale&) = delete;
    ~ScopedUtf8Locale();

    // Whether the UTF-8 setting is in force.
    bool active() const { return utf8_ != nullptr; }

private:
    void* utf8_ = nullptr;      // the system's UTF-8 locale, null when none could be made
    void* previous_ = nullptr;  // the thread's setting before
};

}  // namespace platform
