#pragma once

#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace Platform {

// One linked GLSL program. Sources are written without a version line; the line for the context is
// put in front, so an ES 3.0 build only changes kVersionLine.
class GlShader {
public:
    static constexpr std::string_view kVersionLine = "#version 330 core\n";

    // Throws Error with the compiler's log, naming the program.
    GlShader(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    GLuint Id() const { return m_Program; }
    // -1 for a uniform the compiler removed, which GL accepts and ignores.
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_Program, name); }

private:
    GLuint Compile(GLenum stage, std::string_view source) const;

    std::string m_Name;
    GLuint m_Program = 0;
};

} // namespace Platform
