# Canvas graphics: texture times vertex colour, with the clip rectangles masks and scroll views set.
queue 3000
blend alpha
zwrite off
ztest always
cull off
property _MainTex texture white
property _Color color 1 1 1 1
# Added to the sample: (1, 1, 1, 0) makes an alpha-only glyph atlas white.
property _TextureSampleAdd vector 0 0 0 0
property _WhiteToggle float 0
# Canvas space (xMin, yMin, xMax, yMax).
property _ClipRect vector -32767 -32767 32767 32767
property _UseClipRect float 0
# World space, for particles and skeletons under a scroll view too.
property _CustomClipRect vector -32767 -32767 32767 32767
property _UseCustomClipRect float 0
property _CustomAlphaFactor float 1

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
void main() {
  vec4 c = (texture(_MainTex, v_uv) + _TextureSampleAdd) * v_color;
  c.rgb = mix(c.rgb, vec3(1.0), step(0.5, _WhiteToggle));
  if (_UseClipRect > 0.5) c.a *= inside(v_local, _ClipRect);
  if (_UseCustomClipRect > 0.5) c.a *= inside(v_world, _CustomClipRect);
  c.a *= _CustomAlphaFactor;
  // Fully clear pixels write nothing, stencil included, so masks follow the picture's shape.
  if (c.a < 0.001) discard;
  fragColor = c;
}
