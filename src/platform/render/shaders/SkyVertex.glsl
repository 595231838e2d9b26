// One triangle covering the screen; the colour follows the view ray's height.
precision highp float;
out vec2 v_Ndc;
void main() {
    v_Ndc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(v_Ndc, 1.0, 1.0);
}
