// The tuning document (the remote "custom_config") read from any text: a bad document keeps the
// default tuning, and what is applied stays in the range the game can run with.
#include "fuzz/FuzzEngine.h"
#include "src/core/CustomConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grocer::fuzz::FuzzEngine();
  Game::Scripts::CustomConfig::ApplyDocument(std::string_view(reinterpret_cast<const char*>(data), size));
  grocer::fuzz::ForgetLog();
  return 0;
}
