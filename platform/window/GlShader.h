#pragma once

#include <epoxy/gl.h>

#include <string_view>

namespace Platform {

// Which GLSL dialect the context speaks. The shaders are written once in the
// common subset of GLSL 3.30 and GLSL ES 3.00; only the first lines differ.
enum class GlDialect { Desktop33, Es30 };

// One linked program. Throws std::runtime_error naming the shader and the
// driver's log if it does not compile or link.
class GlShader {
public:
    GlShader(GlDialect dialect, std::string_view name, std::string_view vertexBody,
             std::string_view fragmentBody);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

}  // namespace Platform
