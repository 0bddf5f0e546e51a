# Points of a picture coloured by entry and swept in from the left as each unlocks. The red of
# _IndexTex names a pixel's entry (red x 255, 0 to 31); left of that entry's unlock progress (in u,
# 1.1 for all of it) the pixel takes the entry's colour, right of it the locked colour.
queue 3000
blend alpha
zwrite off
ztest always
cull off
property _MainTex texture white
property _IndexTex texture black
property _Color color 1 1 1 1
property _LockColor color 0.3 0.3 0.3 1
property _ColorArray color[32]
property _UnlockProgressArray float[32]
# Canvas space (xMin, yMin, xMax, yMax), set by masks and scroll views.
property _ClipRect vector -32767 -32767 32767 32767
property _UseClipRect float 0

--- vertex
out vec4 v_color;
out vec2 v_uv;
out vec2 v_local;
void main() {
  gl_Position = vusk_ViewProjection * (vusk_Model * vec4(in_Position, 1.0));
  v_color = in_Color * _Color;
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_local = in_Position.xy;
}

--- fragment
in vec4 v_color;
in vec2 v_uv;
in vec2 v_local;
out vec4 fragColor;
void main() {
  int entry = clamp(int(texture(_IndexTex, v_uv).r * 255.0 + 0.5), 0, 31);
  vec4 tint = v_uv.x <= _UnlockProgressArray[entry] ? _ColorArray[entry] : _LockColor;
  vec4 c = texture(_MainTex, v_uv) * v_color * tint;
  if (_UseClipRect > 0.5) {
    vec2 s = step(_ClipRect.xy, v_local) * step(v_local, _ClipRect.zw);
    c.a *= s.x * s.y;
  }
  if (c.a < 0.001) discard;
  fragColor = c;
}
