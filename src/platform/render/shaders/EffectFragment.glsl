// Shape 0 is flat (ribbons, particles); shape 1 a disc darkest in the middle (shadow blobs).
in vec3 v_World;
in vec2 v_Uv;
in vec4 v_Color;
uniform int u_Shape;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 color = v_Color;
    if (u_Shape == 1)
        color.a *= 1.0 - smoothstep(0.3, 1.0, length(v_Uv * 2.0 - 1.0));
    o_Color = vec4(ApplyFog(color.rgb, v_World), color.a);
}
