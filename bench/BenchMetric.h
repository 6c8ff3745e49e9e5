#pragma once
// Figures the benchmarks print for scripts, one a line: "metric <name> <value> <unit>".
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>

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
  ~Metrics() {
    for (const auto& [name, figure] : figures_)
      std::printf("metric %s %.6g %s\n", name.c_str(), figure.first, figure.second.c_str());
    std::fflush(stdout);
  }

 private:
  std::map<std::string, std::pair<double, std::string>> figures_;
};

inline void PrintMetric(const std::string& name, double value, const char* unit) {
  Metrics::Instance().Set(name, value, unit);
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
