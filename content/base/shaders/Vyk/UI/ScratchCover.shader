# The cover of a scratch card: a canvas graphic cleared along the erase segments of the global
# "_ScratchPoints" (world x1, y1, x2, y2; (x, y, 0, 0) is a lone point). "_ScratchPointNum" may run
# past the array's 20 entries; only those are drawn. The brush is a disc of "_ScratchRadius" world
# units with a soft rim of "_ScratchSoftness".
queue 3000
blend alpha
zwrite off
ztest always
cull off
property _MainTex texture white
property _Color color 1 1 1 1
property _TextureSampleAdd vector 0 0 0 0
property _ClipRect vector -32767 -32767 32767 32767
property _UseClipRect float 0
property _ScratchPoints vector[20]
property _ScratchPointNum float 0
property _ScratchRadius float 40
property _ScratchSoftness float 4

--- vertex
out vec4 v_color;
out vec2 v_uv;
out vec2 v_local;
out vec2 v_world;
void main() {
  vec4 world = vusk_Model * vec4(in_Position, 1.0);
  gl_Position = vusk_ViewProjection * world;
  v_color = in_Color * _Color;
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_local = in_Position.xy;
  v_world = world.xy;
}

--- fragment
in vec4 v_color;
in vec2 v_uv;
in vec2 v_local;
in vec2 v_world;
out vec4 fragColor;
float inside(vec2 p, vec4 r) {
  vec2 s = step(r.xy, p) * step(p, r.zw);
  return s.x * s.y;
}
// Distance from p to the segment a-b, or to a alone when b is the origin.
float reach(vec2 p, vec4 segment) {
  vec2 a = segment.xy, b = segment.zw;
  if (b == vec2(0.0)) return distance(p, a);
  vec2 ab = b - a;
  float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-6), 0.0, 1.0);
  return distance(p, a + ab * t);
}
void main() {
  vec4 c = (texture(_MainTex, v_uv) + _TextureSampleAdd) * v_color;
  if (_UseClipRect > 0.5) c.a *= inside(v_local, _ClipRect);
  int count = int(clamp(_ScratchPointNum, 0.0, 20.0));
  float nearest = 1e9;
  for (int i = 0; i < count; ++i) nearest = min(nearest, reach(v_world, _ScratchPoints[i]));
  float softness = max(_ScratchSoftness, 1e-3);
  c.a *= smoothstep(_ScratchRadius - softness, _ScratchRadius, nearest);
  if (c.a < 0.001) discard;
  fragColor = c;
}
