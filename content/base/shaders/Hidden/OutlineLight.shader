# The outline light. Pass 0 blurs the outlined objects' picture along "_offsets" (in texels);
# pass 2 adds the blur ("_BlurTex") to the picture where it spreads past the objects ("_ModelTex"):
# "_MidLightDiff" sharpens the rim, "_AllLightScale" scales the whole glow.
queue 2000
blend off
zwrite off
ztest always
property _MainTex texture white
property _Pass float 0
property _offsets vector 0 1 0 0
property _BlurTex texture black
property _ModelTex texture black
property _MidLightDiff float 2
property _AllLightScale float 1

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
  if (_Pass < 1.0) {
    vec2 o = _offsets.xy * _MainTex_TexelSize.xy;
    vec4 sum = texture(_MainTex, v_uv) * 0.4;
    sum += (texture(_MainTex, v_uv + o) + texture(_MainTex, v_uv - o)) * 0.2;
    sum += (texture(_MainTex, v_uv + 2.0 * o) + texture(_MainTex, v_uv - 2.0 * o)) * 0.1;
    fragColor = sum;
  } else {
    vec4 c = texture(_MainTex, v_uv);
    vec4 glow = texture(_BlurTex, v_uv);
    vec4 model = texture(_ModelTex, v_uv);
    vec3 rim = clamp((glow.rgb - model.rgb * model.a) * _MidLightDiff, 0.0, 1.0) * (1.0 - model.a);
    fragColor = vec4(c.rgb + rim * _AllLightScale, c.a);
  }
}
