/*
 * Turns two source strings into one linked GL program: each stage is compiled to a shader object,
 * both are linked, and the shader objects are let go, so the program alone outlives the
 * constructor. A failure at any step deletes what was made before it and throws with the driver's
 * log. Construction and destruction both need the GL context current.
 */
#include "platform/render/GlShader.h"

#include <vector>

#include "platform/base/Error.h"

namespace Platform {

GlShader::GlShader(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : m_Name(std::move(name)) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // The vertex shader is a bare id with no owner, so a throw from the fragment stage has to
    // delete it here.
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    glLinkProgram(m_Program);
    // GL keeps an attached shader until its program goes, so both can be marked for deletion
    // before the link result is known.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(m_Program, GL_INFO_LOG_LENGTH, &length);
        // The length includes the closing zero; at least one byte keeps log.data() a valid, empty
        // string when the driver has no log.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(m_Program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        // The destructor does not run when the constructor throws.
        glDeleteProgram(m_Program);
        throw Error("Shader program '" + m_Name + "' does not link: " + log.data());
    }
}

GlShader::~GlShader() {
    glDeleteProgram(m_Program);
}

GLuint GlShader::Compile(GLenum stage, std::string_view source) const {
    const GLuint shader = glCreateShader(stage);
    // GL joins both parts in order, as the version line must come first. Lengths are passed
    // because a string_view need not end in a zero.
    const char* parts[] = {VersionLine.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(VersionLine.size()), static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw Error("Shader program '" + m_Name + "': the " +
                    (stage == GL_VERTEX_SHADER ? std::string("vertex") : std::string("fragment")) +
                    " stage does not compile: " + log.data());
    }
    return shader;
}

} // namespace Platform
