// Linear filtering stretches the scene, drawn smaller, over the screen.
precision highp float;
in vec2 v_Screen;
uniform sampler2D u_Scene;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = texture(u_Scene, v_Screen);
}
