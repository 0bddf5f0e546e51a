# One direction of a separable blur: nine taps along "offsets" (in texture coordinates), which the
# blur command buffer sets as a global before each pass.
queue 2000
blend off
zwrite off
ztest always
property _MainTex texture white
property offsets vector 0.002 0 0 0

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vec4(in_Position.xy, 0.0, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec2 o = offsets.xy;
  vec4 sum = texture(_MainTex, v_uv) * 0.2270270;
  sum += (texture(_MainTex, v_uv + o * 1.3846154) + texture(_MainTex, v_uv - o * 1.3846154)) * 0.3162162;
  sum += (texture(_MainTex, v_uv + o * 3.2307692) + texture(_MainTex, v_uv - o * 3.2307692)) * 0.0702703;
  fragColor = sum;
}
