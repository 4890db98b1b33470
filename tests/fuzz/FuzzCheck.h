#pragma once
// A target's check: a fault names the condition and its line, then aborts
// (which libFuzzer reports and the corpus replay test fails on).
#include <cstdio>
#include <cstdlib>

#define FUZZ_FAIL_IF(condition)                                                                       \
    do {                                                                                              \
        if (condition) {                                                                              \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                             \
        }                                                                                             \
    } while (false)
