# Particles and their trails: texture times vertex colour, added to what lies behind. Clipped in world
# space by the rectangles masks set, and faded by _CustomAlphaFactor.
queue 3000
blend additive
zwrite off
ztest lequal
cull off
property _MainTex texture white
property _Color color 1 1 1 1
# World space (xMin, yMin, xMax, yMax).
property _ClipRect vector -32767 -32767 32767 32767
property _UseClipRect float 0
property _CustomClipRect vector -32767 -32767 32767 32767
property _UseCustomClipRect float 0
property _CustomAlphaFactor float 1

--- vertex
out vec4 v_color;
out vec2 v_uv;
out vec2 v_world;
void main() {
  vec4 world = vusk_Model * vec4(in_Position, 1.0);
  gl_Position = vusk_ViewProjection * world;
  v_color = in_Color * _Color;
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_world = world.xy;
}

--- fragment
in vec4 v_color;
in vec2 v_uv;
in vec2 v_world;
out vec4 fragColor;
float inside(vec2 p, vec4 r) {
  vec2 s = step(r.xy, p) * step(p, r.zw);
  return s.x * s.y;
}
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  float keep = _CustomAlphaFactor;
  if (_UseClipRect > 0.5) keep *= inside(v_world, _ClipRect);
  if (_UseCustomClipRect > 0.5) keep *= inside(v_world, _CustomClipRect);
  c.a *= keep;
  if (c.a < 0.001) discard;
  fragColor = c;
}
