// Read by LeakSanitizer in the sanitizer build's tests. Mesa's software GL driver keeps a few hundred
// bytes of its own past the end of its context in the renderer's tests: the allocation is made and lost
// inside the driver with no frame of ours, so it is left out of the report. Leaks of the game's own are
// still reported. A few small allocations made and kept inside SDL itself past a window's end (seen in the
// window tests, which open and close the runner's window) are left out too.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libSDL2-2.0.so\n";
}
