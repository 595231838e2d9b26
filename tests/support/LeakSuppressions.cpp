// Read by LeakSanitizer in the sanitizer build's tests. Mesa's software GL driver keeps a few hundred
// bytes of its own past the end of its context in the renderer's tests: the allocation is made and lost
// inside the driver with no frame of ours, so it is left out of the report. Leaks of the game's own are
// still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n";
}
