// grocer: the game, in a window or headless.
#include <cstdio>
#include <cstdlib>

#include "apps/grocer/CommandLine.h"
#include "apps/grocer/GameApp.h"
#include "engine/crash/CrashLog.h"
#include "engine/crash/CrashSymboliser.h"

int main(int argc, char** argv) {
  // Started by the crash handler of a dying grocer: symbolise its log and nothing else.
  if (argc == 4 && argv[1] == engine::kSymboliseCrashLogArg)
    return engine::SymboliseCrashLog(argv[2], static_cast<pid_t>(std::atoi(argv[3])));
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto commandLine = grocer::ParseCommandLine(args, error);
  if (!commandLine) {
    std::fprintf(stderr, "grocer: %s\n%s", error.c_str(), grocer::Usage().c_str());
    return 2;
  }
  if (commandLine->version) {
    std::puts(grocer::VersionText().c_str());
    return 0;
  }
  if (commandLine->help) {
    std::fputs(grocer::Usage().c_str(), stdout);
    return 0;
  }
  grocer::GameApp app(std::move(*commandLine));
  return app.Run();
}
