/*
 * Builds GL programs from vertex and fragment source and sets their uniforms by name.
 * create_material compiles both shaders, links them and looks up the uniforms that drawing needs;
 * a failure at any stage frees what was made so far and returns the log as text. The set_uniform
 * overloads all go through location, which draws queued geometry and makes the program current
 * before the value is written.
 */
#include "platform/material.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/draw.h"
#include "platform/gl_draw.h"

namespace vt {

namespace {

// The reported length counts the closing null character, so the loop strips that along with
// trailing newlines. A length of 0 gives an empty string.
std::string shader_log(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string program_log(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// On success the caller owns the shader and must delete it. The length is passed explicitly
// because a string_view need not end in a null character.
std::expected<GLuint, std::string> compile(GLenum kind, std::string_view source) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.data();
  auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = shader_log(shader);
    glDeleteShader(shader);
    return std::unexpected((kind == GL_VERTEX_SHADER ? "vertex program: " : "fragment program: ") + log);
  }
  return shader;
}

GLint location(const Material& m, const char* name) {
  // Pending geometry must be drawn with the values it was queued under.
  flush_drawing();
  glUseProgram(m.program);
  return glGetUniformLocation(m.program, name);
}

}  // namespace

std::expected<Material, std::string> create_material(std::string_view vertex_source,
                                                     std::string_view fragment_source,
                                                     PipelineState pipeline) {
  auto vs = compile(GL_VERTEX_SHADER, vertex_source);
  if (!vs) return std::unexpected(vs.error());
  auto fs = compile(GL_FRAGMENT_SHADER, fragment_source);
  if (!fs) {
    glDeleteShader(*vs);
    return std::unexpected(fs.error());
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, *vs);
  glAttachShader(program, *fs);
  // Attribute numbers take effect only at linking, so they are bound before it. Every material
  // then shares one vertex layout.
  for (GLuint i = 0; i < detail::VERTEX_ATTRIBUTE_COUNT; ++i)
    glBindAttribLocation(program, i, detail::VERTEX_ATTRIBUTE_NAMES[i]);
  glLinkProgram(program);
  // GL keeps a deleted shader alive while it is attached to a program, so these go away with the
  // program and need no cleanup later.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = "link: " + program_log(program);
    glDeleteProgram(program);
    return std::unexpected(log);
  }
  Material m;
  m.program = program;
  m.pipeline = pipeline;
  m.model_location = glGetUniformLocation(program, "Model");
  m.projection_location = glGetUniformLocation(program, "Projection");
  m.texture_location = glGetUniformLocation(program, "Texture");
  return m;
}

void destroy_material(Material& material) {
  if (material.program == 0) return;
  flush_drawing();
  glDeleteProgram(material.program);
  material = {};
}

// The location argument is evaluated before glUniform1f runs, so the program is already current
// when the value is written. An unknown name gives location -1, which GL ignores.
void set_uniform(const Material& m, const char* name, float value) {
  glUniform1f(location(m, name), value);
}

void set_uniform(const Material& m, const char* name, glm::vec2 value) {
  glUniform2f(location(m, name), value.x, value.y);
}

void set_uniform(const Material& m, const char* name, glm::vec4 value) {
  glUniform4f(location(m, name), value.x, value.y, value.z, value.w);
}

void set_uniform(const Material& m, const char* name, const glm::mat4& value) {
  // glm stores matrices column by column, as GL expects, hence no transpose.
  glUniformMatrix4fv(location(m, name), 1, GL_FALSE, &value[0][0]);
}

void set_uniform(const Material& m, const char* name, std::span<const glm::vec4> values) {
  // Taking values[0] of an empty span would be invalid.
  if (values.empty()) return;
  glUniform4fv(location(m, name), static_cast<GLsizei>(values.size()), &values[0].x);
}

}  // namespace vt
