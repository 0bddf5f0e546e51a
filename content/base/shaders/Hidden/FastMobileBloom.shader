# The mobile bloom's four passes: 0 keeps the bright parts at a quarter size, 1 blurs down a half,
# 2 blurs up twice, 3 adds the blurred bright parts ("_BloomTex") to the picture.
queue 2000
blend off
zwrite off
ztest always
property _MainTex texture white
property _Pass float 0
property _lumiLimit float 0.1
property _bloomfactor float 0.1
property _Spread float 1
# (scale, -threshold, 0, 0) of what passes the threshold.
property _ThresholdParams vector 1 -0.25 0 0
property _BloomTex texture black
property _BloomIntensity float 1

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vec4(in_Position.xy, 0.0, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

// Four taps around the pixel, `spread` texels of the source apart.
vec4 box(vec2 uv, float spread) {
  vec2 d = _MainTex_TexelSize.xy * spread;
  return 0.25 * (texture(_MainTex, uv + vec2(-d.x, -d.y)) + texture(_MainTex, uv + vec2(d.x, -d.y)) +
                 texture(_MainTex, uv + vec2(-d.x, d.y)) + texture(_MainTex, uv + vec2(d.x, d.y)));
}

void main() {
  if (_Pass < 0.5) {
    vec4 c = box(v_uv, 1.0);  // the source is four times the target: average a 2x2 block of texels
    vec3 bright = max(c.rgb * _ThresholdParams.x + vec3(_ThresholdParams.y), vec3(0.0));
    float keep = step(_lumiLimit, luma(c.rgb));
    fragColor = vec4(bright * keep * (1.0 + _bloomfactor), 1.0);
  } else if (_Pass < 1.5) {
    fragColor = box(v_uv, _Spread);
  } else if (_Pass < 2.5) {
    // A tent over the smaller source: the four sides weigh twice the corners.
    vec2 d = _MainTex_TexelSize.xy * _Spread;
    vec4 sum = texture(_MainTex, v_uv + vec2(-d.x, 0.0)) + texture(_MainTex, v_uv + vec2(d.x, 0.0)) +
               texture(_MainTex, v_uv + vec2(0.0, -d.y)) + texture(_MainTex, v_uv + vec2(0.0, d.y));
    sum = sum * 2.0 + texture(_MainTex, v_uv + vec2(-d.x, -d.y)) + texture(_MainTex, v_uv + vec2(d.x, -d.y)) +
          texture(_MainTex, v_uv + vec2(-d.x, d.y)) + texture(_MainTex, v_uv + vec2(d.x, d.y));
    fragColor = sum / 12.0;
  } else {
    vec4 c = texture(_MainTex, v_uv);
    fragColor = vec4(c.rgb + texture(_BloomTex, v_uv).rgb * _BloomIntensity, c.a);
  }
}
