// Modes: 0 flat rounded rect, 1 textured rounded rect, 2 distance-field text, 3 soft rect shadow.
// Rect params: half size, corner radius, shadow softness. Text params: fill edge, outline edge, smoothing.
precision highp float;
in vec2 v_Pixel;
in vec2 v_Uv;
in vec4 v_Color;
in vec4 v_Outline;
in vec2 v_Local;
in vec4 v_Params;
in vec4 v_Clip;
in float v_Mode;
uniform sampler2D u_Texture;
layout(location = 0) out vec4 o_Color;
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    if (v_Clip.z > v_Clip.x && (v_Pixel.x < v_Clip.x || v_Pixel.y < v_Clip.y || v_Pixel.x > v_Clip.z || v_Pixel.y > v_Clip.w))
        discard;
    vec4 color = v_Color;
    if (v_Mode < 1.5) {
        if (v_Mode > 0.5)
            color *= texture(u_Texture, v_Uv);
        color.a *= clamp(0.5 - RoundedBox(v_Local, v_Params.xy, v_Params.z), 0.0, 1.0);
    } else if (v_Mode < 2.5) {
        float distance = texture(u_Texture, v_Uv).a;
        float fill = smoothstep(v_Params.x - v_Params.z, v_Params.x + v_Params.z, distance);
        float outline = smoothstep(v_Params.y - v_Params.z, v_Params.y + v_Params.z, distance);
        color = mix(vec4(v_Outline.rgb, v_Outline.a * outline), v_Color, fill);
    } else {
        float softness = max(v_Params.w, 0.5);
        color.a *= 1.0 - smoothstep(-softness, softness, RoundedBox(v_Local, v_Params.xy, v_Params.z));
    }
    o_Color = color;
}
