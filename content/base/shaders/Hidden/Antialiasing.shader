# The older anti-aliasing: an edge is where the luminance range around a pixel passes
# max("_EdgeThresholdMin", brightest x "_EdgeThreshold"); it is smoothed along its direction, the
# longer taps "_EdgeSharpness" times shorter for steep edges.
queue 2000
blend off
zwrite off
ztest always
property _MainTex texture white
property _EdgeThresholdMin float 0.05
property _EdgeThreshold float 0.2
property _EdgeSharpness float 4

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vec4(in_Position.xy, 0.0, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  vec2 half_px = 0.5 * _MainTex_TexelSize.xy;
  vec2 two_px = 2.0 * _MainTex_TexelSize.xy;
  vec4 centre = texture(_MainTex, v_uv);
  float nw = luma(texture(_MainTex, v_uv + vec2(-half_px.x, half_px.y)).rgb);
  float ne = luma(texture(_MainTex, v_uv + vec2(half_px.x, half_px.y)).rgb);
  float sw = luma(texture(_MainTex, v_uv + vec2(-half_px.x, -half_px.y)).rgb);
  float se = luma(texture(_MainTex, v_uv + vec2(half_px.x, -half_px.y)).rgb);
  float m = luma(centre.rgb);
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  if (hi - lo < max(_EdgeThresholdMin, hi * _EdgeThreshold)) {
    fragColor = centre;
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  vec2 dir1 = normalize(dir + vec2(1e-6));
  vec3 n1 = texture(_MainTex, v_uv - dir1 * half_px).rgb;
  vec3 p1 = texture(_MainTex, v_uv + dir1 * half_px).rgb;
  float steep = min(abs(dir1.x), abs(dir1.y)) * _EdgeSharpness;
  vec2 dir2 = clamp(dir1 / max(steep, 1e-4), vec2(-2.0), vec2(2.0));
  vec3 n2 = texture(_MainTex, v_uv - dir2 * two_px).rgb;
  vec3 p2 = texture(_MainTex, v_uv + dir2 * two_px).rgb;
  vec3 a = (n1 + p1) * 0.5;
  vec3 b = (n2 + p2) * 0.25 + a * 0.5;
  float lb = luma(b);
  fragColor = vec4((lb < lo || lb > hi) ? a : b, centre.a);
}
