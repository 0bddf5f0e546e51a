# Meshes and models: texture times colour, lit by one directional light and an ambient term, fogged.
queue 2000
blend off
zwrite on
ztest lequal
cull back
property _MainTex texture white
property _Color color 1 1 1 1
# Towards the light, world space; a global sets it for the scene.
property _LightDirection vector 0.3 0.8 -0.5 0
property _LightColor color 1 1 1 1
property _AmbientColor color 0.35 0.35 0.4 1
# 0 draws the texture unlit.
property _Lighting float 1

--- vertex
out vec2 v_uv;
out vec3 v_normal;
out vec4 v_color;
out float v_fogDepth;
void main() {
  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_normal = mat3(vusk_Model) * in_Normal;
  v_color = in_Color;
  v_fogDepth = vusk_FogDepth(in_Position);
}

--- fragment
in vec2 v_uv;
in vec3 v_normal;
in vec4 v_color;
in float v_fogDepth;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
  float lambert = max(dot(normalize(v_normal), normalize(_LightDirection.xyz)), 0.0);
  vec3 light = mix(vec3(1.0), _AmbientColor.rgb + _LightColor.rgb * lambert, step(0.5, _Lighting));
  fragColor = vusk_ApplyFog(vec4(albedo.rgb * light, albedo.a), v_fogDepth);
}
