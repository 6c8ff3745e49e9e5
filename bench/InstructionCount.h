#pragma once
// Instruction counts of timed regions, taken when the benchmark program runs under callgrind
// (bench/instructions runs it so): the region's instructions are dumped with the description
// "grocer <name> <count>", and the script prints them per counted unit. Outside valgrind the
// requests do nothing.
#include <valgrind/callgrind.h>

#include <cstdint>
#include <string>

namespace grocer::bench {

class InstructionRegion {
 public:
  /// Starts counting: everything until End() is the region.
  explicit InstructionRegion(const std::string& name) : label_("grocer " + name + " ") {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
  }
  /// Ends the region of `count` units (frames, saves).
  void End(int64_t count) {
    CALLGRIND_STOP_INSTRUMENTATION;
    label_ += std::to_string(count);
    CALLGRIND_DUMP_STATS_AT(label_.c_str());
  }

 private:
  std::string label_;
};

}  // namespace grocer::bench
