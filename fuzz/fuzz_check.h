#pragma once
// A failed invariant aborts with the reason, which libFuzzer reports as a
// crash and saves the input for.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond, ...)                                      \
    do {                                                           \
        if (!(cond)) {                                             \
            std::fprintf(stderr, "invariant failed: %s: ", #cond); \
            std::fprintf(stderr, __VA_ARGS__);                     \
            std::fprintf(stderr, "\n");                            \
            std::abort();                                          \
        }                                                          \
    } while (0)
