# A texture, no light, opaque, fogged.
queue 2000
blend off
zwrite on
ztest lequal
cull back
property _MainTex texture white
property _Color color 1 1 1 1

--- vertex
out vec2 v_uv;
out float v_fogDepth;
void main() {
  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_fogDepth = vusk_FogDepth(in_Position);
}

--- fragment
in vec2 v_uv;
in float v_fogDepth;
out vec4 fragColor;
void main() { fragColor = vusk_ApplyFog(texture(_MainTex, v_uv) * _Color, v_fogDepth); }
