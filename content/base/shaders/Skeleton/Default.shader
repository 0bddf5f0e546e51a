# Skeletons, in the world and on canvases: the page times vertex colour, its alpha times the red
# channel of a second picture (_AlphaTex). Clipped by the canvas's rectangle
# (_ClipRect, in the mesh's own space) and in world space by the rectangle of a scroll list
# (_CustomClipRect), and faded by _CustomAlphaFactor.
queue 3000
blend alpha
zwrite off
ztest lequal
cull off
property _MainTex texture white
property _AlphaTex texture white
property _Color color 1 1 1 1
property _ClipRect vector -32767 -32767 32767 32767
property _UseClipRect float 0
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
  vec4 page = texture(_MainTex, v_uv);
  // A page split in two for its compression keeps its alpha in the red channel of the second; the
  // white default leaves a page's own alpha as it is.
  vec4 c = vec4(page.rgb, page.a * texture(_AlphaTex, v_uv).r) * v_color;
  if (_UseClipRect > 0.5) c.a *= inside(v_local, _ClipRect);
  if (_UseCustomClipRect > 0.5) c.a *= inside(v_world, _CustomClipRect);
  c.a *= _CustomAlphaFactor;
  if (c.a < 0.001) discard;
  fragColor = c;
}
