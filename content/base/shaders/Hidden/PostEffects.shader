# The stock image effects, one pass each: 0 bright parts, 1 blur, 2 add the bloom, 3 saturation.
queue 2000
blend off
zwrite off
ztest always
property _MainTex texture white
property _Pass float 0
property _Threshold float 0.25
property _Spread float 1
# The direction of a blur pass, in texels.
property _Direction vector 1 0 0 0
property _BloomTex texture black
property _BloomIntensity float 1
property _Saturation float 1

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
  vec4 c = texture(_MainTex, v_uv);
  if (_Pass < 0.5) {
    fragColor = vec4(max(c.rgb - vec3(_Threshold), vec3(0.0)), c.a);
  } else if (_Pass < 1.5) {
    vec2 step_uv = _Direction.xy * _Spread * _MainTex_TexelSize.xy;
    vec4 sum = c * 0.2270270;
    sum += texture(_MainTex, v_uv + step_uv * 1.3846154) * 0.3162162;
    sum += texture(_MainTex, v_uv - step_uv * 1.3846154) * 0.3162162;
    sum += texture(_MainTex, v_uv + step_uv * 3.2307692) * 0.0702703;
    sum += texture(_MainTex, v_uv - step_uv * 3.2307692) * 0.0702703;
    fragColor = sum;
  } else if (_Pass < 2.5) {
    fragColor = vec4(c.rgb + texture(_BloomTex, v_uv).rgb * _BloomIntensity, c.a);
  } else {
    float luma = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    fragColor = vec4(mix(vec3(luma), c.rgb, _Saturation), c.a);
  }
}
