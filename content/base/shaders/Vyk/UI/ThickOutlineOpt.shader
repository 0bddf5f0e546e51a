# Glyph outline in two rings of twelve samples, for wide outlines.
queue 3000
blend alpha
zwrite off
ztest always
cull off
property _MainTex texture white
property _Color color 1 1 1 1
property _TextureSampleAdd vector 0 0 0 0
# (1 / width, 1 / height) of the glyph atlas.
property _FontTex_PixelSize vector 0.001953125 0.001953125 0 0
property _ClipRect vector -32767 -32767 32767 32767
property _UseClipRect float 0
property _CustomAlphaFactor float 1

--- vertex
out vec4 v_color;
out vec2 v_uv;
out vec2 v_lo;
out vec2 v_hi;
out float v_width;
out vec2 v_kind;
out vec2 v_local;
void main() {
  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);
  v_color = in_Color * _Color;
  v_uv = in_UV0;
  // uv1 and uv2 hold the glyph's rectangle in the atlas; the hundreds of uv2.x the outline width.
  v_width = floor(in_UV2.x / 100.0);
  v_lo = in_UV1;
  v_hi = vec2(in_UV2.x - v_width * 100.0, in_UV2.y);
  v_kind = in_UV3;  // x = 1: the outline copy; y = 1: the shadow copy
  v_local = in_Position.xy;
}

--- fragment
in vec4 v_color;
in vec2 v_uv;
in vec2 v_lo;
in vec2 v_hi;
in float v_width;
in vec2 v_kind;
in vec2 v_local;
out vec4 fragColor;
// The glyph's coverage at p; nothing outside its own rectangle, so neighbours never bleed in.
float coverage(vec2 p) {
  vec2 s = step(v_lo, p) * step(p, v_hi);
  return (texture(_MainTex, p).a + _TextureSampleAdd.a) * s.x * s.y;
}
void main() {
  // The text's own glyphs carry no rectangle; only the outline copies are kept to theirs.
  float a = v_kind.x > 0.5 ? coverage(v_uv) : texture(_MainTex, v_uv).a + _TextureSampleAdd.a;
  if (v_kind.x > 0.5) {
    vec2 step_uv = max(v_width, 1.0) * _FontTex_PixelSize.xy;
    for (int i = 0; i < 12; ++i) {
      float t = float(i) * 0.5235988;
      vec2 d = vec2(cos(t), sin(t));
      a = max(a, max(coverage(v_uv + d * step_uv), coverage(v_uv + d * step_uv * 0.5)));
    }
  }
  vec4 c = vec4(v_color.rgb, v_color.a * min(a, 1.0));
  if (_UseClipRect > 0.5) {
    vec2 s = step(_ClipRect.xy, v_local) * step(v_local, _ClipRect.zw);
    c.a *= s.x * s.y;
  }
  c.a *= _CustomAlphaFactor;
  if (c.a < 0.001) discard;
  fragColor = c;
}
