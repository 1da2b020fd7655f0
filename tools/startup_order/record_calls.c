// Linked into a tree built with -finstrument-functions (VEXORA_STARTUP_RECORD): marks every
// function of the program that runs, once, and on SIGUSR2 writes their offsets from the start of
// the program's image, one hexadecimal number a line, to the file named by VEXORA_CALLS_OUT. The
// file appears whole: it is written beside under another name, then renamed.
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#define NOT_RECORDED __attribute__((no_instrument_function))

extern char __executable_start;

// A bit for each byte of the first 128 MB of the image. In .bss, so that the functions that run
// before any constructor (static initialisers of other files) are marked too.
static unsigned char marks[(128u << 20) / 8];

NOT_RECORDED void __cyg_profile_func_enter(void* function, void* call_site) {
    (void)call_site;
    const uintptr_t offset = (uintptr_t)function - (uintptr_t)&__executable_start;
    if (offset / 8 >= sizeof marks) return;
    const unsigned char bit = (unsigned char)(1u << (offset % 8));
    if (!(__atomic_load_n(&marks[offset / 8], __ATOMIC_RELAXED) & bit))
        __atomic_fetch_or(&marks[offset / 8], bit, __ATOMIC_RELAXED);
}

NOT_RECORDED void __cyg_profile_func_exit(void* function, void* call_site) {
    (void)function;
    (void)call_site;
}

// Safe in a signal handler: open, write, close and rename, and getenv, which only reads.
NOT_RECORDED static void write_marks(int signal_number) {
    (void)signal_number;
    const char* path = getenv("VEXORA_CALLS_OUT");
    if (path == NULL) return;
    static const char kSuffix[] = ".part";
    char part[4096];
    size_t length = 0;
    while (path[length] != '\0' && length + sizeof kSuffix < sizeof part) {
        part[length] = path[length];
        ++length;
    }
    if (path[length] != '\0') return;
    for (size_t i = 0; i < sizeof kSuffix; ++i) part[length + i] = kSuffix[i];
    const int fd = open(part, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (size_t byte = 0; byte < sizeof marks; ++byte) {
        if (marks[byte] == 0) continue;
        for (unsigned b = 0; b < 8; ++b) {
            if (!(marks[byte] & (1u << b))) continue;
            char digits[24];
            size_t n = sizeof digits;
            digits[--n] = '\n';
            uintptr_t value = byte * 8 + b;
            do {
                digits[--n] = "0123456789abcdef"[value & 15];
                value >>= 4;
            } while (value != 0);
            if (write(fd, digits + n, sizeof digits - n) < 0) break;
        }
    }
    if (close(fd) == 0) rename(part, path);
}

NOT_RECORDED __attribute__((constructor)) static void install_handler(void) {
    signal(SIGUSR2, write_marks);
}
