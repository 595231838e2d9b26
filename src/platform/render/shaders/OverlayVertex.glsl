precision highp float;
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Outline;
layout(location = 4) in vec2 a_Local;
layout(location = 5) in vec4 a_Params;
layout(location = 6) in vec4 a_Clip;
layout(location = 7) in float a_Mode;
uniform vec2 u_ScreenSize;
out vec2 v_Pixel;
out vec2 v_Uv;
out vec4 v_Color;
out vec4 v_Outline;
out vec2 v_Local;
out vec4 v_Params;
out vec4 v_Clip;
out float v_Mode;
void main() {
    v_Pixel = a_Position;
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Outline = a_Outline;
    v_Local = a_Local;
    v_Params = a_Params;
    v_Clip = a_Clip;
    v_Mode = a_Mode;
    gl_Position = vec4(a_Position.x / u_ScreenSize.x * 2.0 - 1.0, 1.0 - a_Position.y / u_ScreenSize.y * 2.0, 0.0, 1.0);
}
