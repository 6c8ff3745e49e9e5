/*
 * Compiles a vertex and a fragment shader, links them into a program and caches its uniform
 * locations. Build is the only way to get an object, so an existing GlProgram always holds a
 * linked program. Every call, the destructor included, needs the GL context current.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

namespace engine {

namespace {

// Returns 0 on failure, after deleting the shader and putting the stage and the driver's log in
// `error`; Build then prefixes the program's name.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length can be 0 when the driver has no log; one byte is kept at least.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string_view name, const std::string& vertex,
                                            const std::string& fragment, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) {
    error = std::string(name) + " " + error;
    return nullptr;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " " + error;
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks attached shaders for deletion and frees them with the program, so deleting them
  // here covers both the failed and the successful link.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string(name) + " link: " + log;
    glDeleteProgram(program);
    return nullptr;
  }
  std::unique_ptr<GlProgram> p(new GlProgram());
  p->id_ = program;
  return p;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::Use() const {
  glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const int location = glGetUniformLocation(id_, name);
  // A location of -1 is cached too, so a dropped uniform is not asked for again.
  locations_.emplace(name, location);
  return location;
}

}  // namespace engine
