// The benchmark program: Google Benchmark's run, then status 1 when any benchmark failed its
// own checks (the metrics print as the program ends).
#include <benchmark/benchmark.h>

#include "bench/BenchMetric.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& failures = grocer::bench::Metrics::Instance().failures();
  for (const auto& why : failures) std::fprintf(stderr, "failed: %s\n", why.c_str());
  return failures.empty() ? 0 : 1;
}
