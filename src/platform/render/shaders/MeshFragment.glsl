in vec3 v_World;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
uniform vec4 u_Color;
uniform vec3 u_Emission;
uniform int u_Lit;
uniform vec3 u_SunDirection;
uniform vec3 u_SunColor;
uniform vec3 u_Ambient;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 albedo = texture(u_Texture, vec2(v_Uv.x, 1.0 - v_Uv.y)) * u_Color * v_Color;
    vec3 light = vec3(1.0);
    if (u_Lit != 0) {
        float length2 = dot(v_Normal, v_Normal);
        vec3 normal = length2 > 1e-12 ? v_Normal * inversesqrt(length2) : vec3(0.0, 1.0, 0.0);
        light = u_Ambient + u_SunColor * max(dot(normal, -u_SunDirection), 0.0);
    }
    o_Color = vec4(ApplyFog(albedo.rgb * light + u_Emission, v_World), albedo.a);
}
