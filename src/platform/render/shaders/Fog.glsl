uniform vec3 u_CameraPosition;
uniform vec3 u_FogColor;
uniform vec2 u_FogRange;
vec3 ApplyFog(vec3 color, vec3 world) {
    if (u_FogRange.y <= u_FogRange.x)
        return color;
    float amount = clamp((distance(world, u_CameraPosition) - u_FogRange.x) / (u_FogRange.y - u_FogRange.x), 0.0, 1.0);
    return mix(color, u_FogColor, amount);
}
