precision highp float;
in vec2 v_Ndc;
uniform mat4 u_InverseViewProjection;
uniform vec3 u_Top;
uniform vec3 u_Horizon;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 nearPoint = u_InverseViewProjection * vec4(v_Ndc, -1.0, 1.0);
    vec4 farPoint = u_InverseViewProjection * vec4(v_Ndc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    o_Color = vec4(mix(u_Horizon, u_Top, smoothstep(0.0, 0.4, ray.y)), 1.0);
}
