/*
 * Reads the raw addresses out of a crash log, looks each one up in the modules mapped by a
 * process, and appends the result to the same log. SymboliseCrashLog drives the work: RawFrames
 * parses the whole list before anything is written, a libdwfl session is built from the process's
 * memory map, and Describe then turns one address into one line with the help of SourceLine and
 * Demangled. A lookup that fails only shortens its line.
 */
#include "engine/crash/CrashSymboliser.h"

#include <cxxabi.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

namespace {

// The addresses of the lines after "raw frames:", each the last "[0x...]" of its line.
std::vector<uintptr_t> RawFrames(std::istream& in) {
  std::vector<uintptr_t> frames;
  std::string line;
  while (std::getline(in, line) && line != "raw frames:") {
  }
  // The list ends at the first empty line or the end of the file. Without the marker line the loop
  // above has used up the stream, and the result is empty.
  while (std::getline(in, line) && !line.empty()) {
    const size_t open = line.rfind("[0x");
    if (open == std::string::npos) continue;
    // Skipping only the bracket leaves "0x..." for strtoull, which accepts the prefix in base 16
    // and stops at the closing bracket: "[0x7f10]" gives 0x7f10.
    frames.push_back(static_cast<uintptr_t>(std::strtoull(line.c_str() + open + 1, nullptr, 16)));
  }
  return frames;
}

std::string Demangled(const char* name) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence the free deleter. For a plain C name
  // the status is not 0 and the name is returned as it stands.
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  return status == 0 && plain ? plain.get() : name;
}

// The source line of `at`. The direct lookup goes through .debug_aranges, which clang does not
// write; then the compilation unit that covers the address is searched for.
std::string SourceLine(Dwfl_Module* module, Dwarf_Addr at) {
  int number = 0;
  if (Dwfl_Line* line = dwfl_module_getsrc(module, at))
    if (const char* file = dwfl_lineinfo(line, nullptr, &number, nullptr, nullptr, nullptr))
      return std::string(file) + ":" + std::to_string(number);
  Dwarf_Addr bias = 0;
  for (Dwarf_Die* unit = dwfl_module_nextcu(module, nullptr, &bias); unit;
       unit = dwfl_module_nextcu(module, unit, &bias)) {
    // The unit's addresses are those of the debug information, so the load bias is taken off
    // first.
    if (dwarf_haspc(unit, at - bias) != 1) continue;
    Dwarf_Line* line = dwarf_getsrc_die(unit, at - bias);
    const char* file = line ? dwarf_linesrc(line, nullptr, nullptr) : nullptr;
    if (file && dwarf_lineno(line, &number) == 0) return std::string(file) + ":" + std::to_string(number);
    // Only the first unit covering the address is asked; if it has no line there, the result is
    // empty.
    break;
  }
  return {};
}

std::string Describe(Dwfl* dwfl, uintptr_t address) {
  std::ostringstream text;
  text << "0x" << std::hex << address << std::dec;
  // A return address points past its call; the call's own line is one byte back.
  const Dwarf_Addr at = address > 0 ? address - 1 : address;
  Dwfl_Module* module = dwfl ? dwfl_addrmodule(dwfl, at) : nullptr;
  if (!module) return text.str();
  if (const char* name = dwfl_module_addrname(module, at)) text << " in " << Demangled(name);
  if (const std::string line = SourceLine(module, at); !line.empty()) text << " at " << line;
  if (const char* name = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
    text << " (" << std::filesystem::path(name).filename().string() << ")";
  return text.str();
}

}  // namespace

int SymboliseCrashLog(const std::filesystem::path& log, pid_t pid) {
  std::ifstream in(log);
  if (!in) return 1;
  const std::vector<uintptr_t> frames = RawFrames(in);
  in.close();

  // The session keeps a pointer to the callbacks, so they are declared first and outlive it.
  Dwfl_Callbacks callbacks{};
  callbacks.find_elf = dwfl_linux_proc_find_elf;
  callbacks.find_debuginfo = dwfl_standard_find_debuginfo;
  std::unique_ptr<Dwfl, decltype(&dwfl_end)> dwfl(dwfl_begin(&callbacks), &dwfl_end);
  if (dwfl) {
    dwfl_report_begin(dwfl.get());
    const int failed = dwfl_linux_proc_report(dwfl.get(), pid);
    dwfl_report_end(dwfl.get(), nullptr, nullptr);
    if (failed != 0) dwfl.reset();
  }

  std::ofstream out(log, std::ios::app);
  out << "\nbacktrace:\n";
  if (!dwfl) out << "(the memory map of process " << pid << " could not be read)\n";
  for (size_t i = 0; i < frames.size(); ++i) out << "#" << i << " " << Describe(dwfl.get(), frames[i]) << "\n";
  // Flushing before the stream is tested lets a failed write reach the return value.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace engine
