# Canvas graphics faded by a mask picture laid over the world: _AlphaTex is sampled at the world
# position through its scale and offset, which a mask component points at its own rectangle.
queue 3000
blend alpha
zwrite off
ztest always
cull off
property _MainTex texture white
property _AlphaTex texture white
property _Color color 1 1 1 1

--- vertex
out vec4 v_color;
out vec2 v_uv;
out vec2 v_mask;
void main() {
  vec4 world = vusk_Model * vec4(in_Position, 1.0);
  gl_Position = vusk_ViewProjection * world;
  v_color = in_Color * _Color;
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_mask = world.xy * _AlphaTex_ST.xy + _AlphaTex_ST.zw;
}

--- fragment
in vec4 v_color;
in vec2 v_uv;
in vec2 v_mask;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  c.a *= texture(_AlphaTex, v_mask).a;
  if (c.a < 0.001) discard;
  fragColor = c;
}
