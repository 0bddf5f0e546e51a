# Areas of one picture coloured one by one: the red channel of "_IndexTex" names each pixel's entry
# (0 to 31, as whole steps of 1/255; other values belong to no entry). An entry's pixels are tinted
# by "_ColorArray" where their u is at most its "_UnlockProgressArray" value, and grey beyond it.
queue 3000
blend alpha
zwrite off
ztest always
cull off
property _MainTex texture white
property _IndexTex texture black
property _Color color 1 1 1 1
property _ClipRect vector -32767 -32767 32767 32767
property _UseClipRect float 0
property _ColorArray vector[32]
property _UnlockProgressArray float[32]

--- vertex
out vec4 v_color;
out vec2 v_uv;
out vec2 v_local;
void main() {
  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);
  v_color = in_Color * _Color;
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_local = in_Position.xy;
}

--- fragment
in vec4 v_color;
in vec2 v_uv;
in vec2 v_local;
out vec4 fragColor;
float inside(vec2 p, vec4 r) {
  vec2 s = step(r.xy, p) * step(p, r.zw);
  return s.x * s.y;
}
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  int entry = int(floor(texture(_IndexTex, v_uv).r * 255.0 + 0.5));
  if (entry >= 0 && entry < 32) {
    if (v_uv.x <= _UnlockProgressArray[entry]) {
      c.rgb *= _ColorArray[entry].rgb;
    } else {
      c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    }
  }
  if (_UseClipRect > 0.5) c.a *= inside(v_local, _ClipRect);
  if (c.a < 0.001) discard;
  fragColor = c;
}
