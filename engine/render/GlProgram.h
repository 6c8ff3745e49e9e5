#pragma once
// A linked GLSL program with its uniform locations looked up once. Internal to engine/render.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GlProgram {
 public:
  /// Compiles and links; null with `error` holding the driver's log on failure.
  static std::unique_ptr<GlProgram> Build(std::string_view name, const std::string& vertex, const std::string& fragment,
                                          std::string& error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  /// The location of a uniform (-1 when the linker dropped it).
  int Uniform(const char* name);

 private:
  GlProgram() = default;
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
