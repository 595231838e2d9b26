// One triangle covering the screen, for the scene drawn smaller than the screen.
precision highp float;
out vec2 v_Screen;
void main() {
    v_Screen = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(v_Screen * 2.0 - 1.0, 0.0, 1.0);
}
