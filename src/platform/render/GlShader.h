#pragma once

#include <string>
#include <string_view>

#include "platform/render/GlApi.h"

namespace Platform {

// One linked GLSL program. Sources are written once, without a version line, in what GLSL 3.30 and
// GLSL ES 3.00 share; the dialect's lines are put in front (ES also needs a default float precision).
class GlShader {
public:
#ifdef __EMSCRIPTEN__
    static constexpr std::string_view VersionLine = "#version 300 es\nprecision highp float;\n";
#else
    static constexpr std::string_view VersionLine = "#version 330 core\n";
#endif

    // Throws Error with the compiler's log, naming the program.
    GlShader(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    GLuint Id() const {
        return m_Program;
    }
    // -1 for a uniform the compiler removed, which GL accepts and ignores.
    GLint Uniform(const char* name) const {
        return glGetUniformLocation(m_Program, name);
    }

private:
    GLuint Compile(GLenum stage, std::string_view source) const;

    std::string m_Name;
    GLuint m_Program = 0;
};

} // namespace Platform
