/*
 * Builds a GL program from two shader bodies that carry no version line. The constructor puts the
 * dialect's header in front of each, compiles the vertex and then the fragment stage, and links
 * them. A failure at any step reads the driver's log first, deletes what was made so far and
 * throws, because the destructor does not run for an object whose constructor threw. The
 * destructor therefore only ever meets a linked program.
 */
#include "platform/window/GlShader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Platform {
namespace {

// GLSL wants #version ahead of everything but comments and blank space, so this text must come
// first in the joined source.
std::string Header(GlDialect dialect) {
    if (dialect == GlDialect::Es30) {
        // Phones need a default float precision in fragment shaders.
        return "#version 300 es\nprecision highp float;\n";
    }
    return "#version 330 core\n";
}

// Reads the log of a program or of a shader, as `program` says, since GL has separate calls for
// the two. The length GL reports counts the closing null, and is 0 when there is no log.
std::string LogOf(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one character is kept, so an empty log comes back as a single space.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    // One line for the runner's message.
    for (char& c : log) {
        // The closing null becomes a space too, so a log of "a", newline, "b" returns as "a b "
        // and can be joined into a longer message.
        if (c == '\n' || c == '\r' || c == '\0') {
            c = ' ';
        }
    }
    return log;
}

// Returns a shader the caller must delete. On failure it deletes the shader itself, after taking
// the log, which goes with it.
GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = LogOf(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error{"window: the " + std::string{name} +
                                 (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log};
    }
    return shader;
}

}  // namespace

GlShader::GlShader(GlDialect dialect, std::string_view name, std::string_view vertexBody,
                   std::string_view fragmentBody) {
    const std::string header = Header(dialect);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, header + std::string{vertexBody}, name);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, header + std::string{fragmentBody}, name);
    } catch (...) {
        // The vertex shader is still a bare GL name with no owner, so it has to be deleted by hand
        // before the exception goes on.
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // Deleting an attached shader only marks it: GL frees it once the program holding it is
    // deleted. Doing it before the link check covers the failing path as well.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = LogOf(_program, true);
        glDeleteProgram(_program);
        throw std::runtime_error{"window: the " + std::string{name} +
                                 " shader does not link: " + log};
    }
}

GlShader::~GlShader() { glDeleteProgram(_program); }

}  // namespace Platform
