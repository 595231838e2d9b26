#include <benchmark/benchmark.h>

// The one entry point of every benchmark in bench/.
BENCHMARK_MAIN();
