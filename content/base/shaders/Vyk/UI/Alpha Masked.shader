# A canvas graphic masked by the alpha of "_AlphaTex", sampled in world space: a world point p reads
# the mask at p * scale + offset of the texture, which the mask components align with a rectangle.
queue 3000
blend alpha
zwrite off
ztest always
cull off
property _MainTex texture white
property _AlphaTex texture white
property _Color color 1 1 1 1
property _TextureSampleAdd vector 0 0 0 0
property _ClipRect vector -32767 -32767 32767 32767
property _UseClipRect float 0

--- vertex
out vec4 v_color;
out vec2 v_uv;
out vec2 v_local;
out vec2 v_mask;
void main() {
  vec4 world = vusk_Model * vec4(in_Position, 1.0);
  gl_Position = vusk_ViewProjection * world;
  v_color = in_Color * _Color;
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_local = in_Position.xy;
  v_mask = world.xy * _AlphaTex_ST.xy + _AlphaTex_ST.zw;
}

--- fragment
in vec4 v_color;
in vec2 v_uv;
in vec2 v_local;
in vec2 v_mask;
out vec4 fragColor;
float inside(vec2 p, vec4 r) {
  vec2 s = step(r.xy, p) * step(p, r.zw);
  return s.x * s.y;
}
void main() {
  vec4 c = (texture(_MainTex, v_uv) + _TextureSampleAdd) * v_color;
  c.a *= texture(_AlphaTex, v_mask).a;
  if (_UseClipRect > 0.5) c.a *= inside(v_local, _ClipRect);
  if (c.a < 0.001) discard;
  fragColor = c;
}
