#pragma once
// Figures the benchmarks print for scripts, one a line: "metric <name> <value> <unit>", and the
// failures that make the benchmark program exit with status 1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace grocer::bench {

/// The figures of the last run of each benchmark, printed once when the program ends: the
/// library runs a benchmark several times while it settles the iteration count.
class Metrics {
 public:
  static Metrics& Instance() {
    static Metrics metrics;
    return metrics;
  }
  void Set(const std::string& name, double value, const char* unit) { figures_[name] = {value, unit}; }
  /// `name` printed as numerator / denominator when both figures were measured in this run.
  void SetRatio(const std::string& name, const std::string& numerator, const std::string& denominator) {
    ratios_[name] = {numerator, denominator};
  }
  void Fail(const std::string& why) { failures_.push_back(why); }
  const std::vector<std::string>& failures() const { return failures_; }
  ~Metrics() {
    for (const auto& [name, parts] : ratios_) {
      auto a = figures_.find(parts.first), b = figures_.find(parts.second);
      if (a != figures_.end() && b != figures_.end() && b->second.first > 0)
        figures_[name] = {a->second.first / b->second.first, "ratio"};
    }
    for (const auto& [name, figure] : figures_)
      std::printf("metric %s %.6g %s\n", name.c_str(), figure.first, figure.second.c_str());
    std::fflush(stdout);
  }

 private:
  std::map<std::string, std::pair<double, std::string>> figures_;
  std::map<std::string, std::pair<std::string, std::string>> ratios_;
  std::vector<std::string> failures_;
};

inline void PrintMetric(const std::string& name, double value, const char* unit) {
  Metrics::Instance().Set(name, value, unit);
}

/// Stops the benchmark with an error and makes the program's exit status 1: a benchmark that
/// did not measure what it says must not pass as a figure.
inline void Fail(benchmark::State& state, const std::string& why) {
  Metrics::Instance().Fail(why);
  std::fprintf(stderr, "BENCHMARK FAILED: %s\n", why.c_str());
  state.SkipWithError(why.c_str());
}

/// The process's peak resident memory (VmHWM) in megabytes, or -1 where the system does not say.
inline double PeakMemoryMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return -1;
}

}  // namespace grocer::bench
