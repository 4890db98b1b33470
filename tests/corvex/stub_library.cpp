// A shared library that exports only the skeleton function, to test how the
// binding reports entries it cannot find.
extern "C" __attribute__((visibility("default"))) int fnCorvex(void) { return 42; }
