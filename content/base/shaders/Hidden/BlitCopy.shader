# Graphics.Blit's plain copy.
queue 2000
blend off
zwrite off
ztest always
property _MainTex texture white

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vec4(in_Position.xy, 0.0, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
