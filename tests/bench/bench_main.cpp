// bench_main.cpp -- the one main() of core_bench; every other file only registers benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
