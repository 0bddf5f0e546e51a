# Fast approximate anti-aliasing: where the luminance around a pixel changes enough, the pixel is
# averaged along the edge through it. "_rcpFrame" is (1 / width, 1 / height, 0, 0) of the picture.
queue 2000
blend off
zwrite off
ztest always
property _MainTex texture white
property _rcpFrame vector 0.0039 0.0039 0 0
property _rcpFrameOpt vector 0.0078 0.0078 0.0019 0.0019

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vec4(in_Position.xy, 0.0, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;

const float kReduceMin = 1.0 / 128.0;
const float kReduceMul = 1.0 / 8.0;
const float kSpanMax = 8.0;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
  vec2 px = _rcpFrame.xy;
  vec4 centre = texture(_MainTex, v_uv);
  float nw = luma(texture(_MainTex, v_uv + vec2(-1.0, 1.0) * px).rgb);
  float ne = luma(texture(_MainTex, v_uv + vec2(1.0, 1.0) * px).rgb);
  float sw = luma(texture(_MainTex, v_uv + vec2(-1.0, -1.0) * px).rgb);
  float se = luma(texture(_MainTex, v_uv + vec2(1.0, -1.0) * px).rgb);
  float m = luma(centre.rgb);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));

  // Across the gradient is along the edge.
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.25 * kReduceMul, kReduceMin);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-kSpanMax), vec2(kSpanMax)) * px;

  vec3 a = 0.5 * (texture(_MainTex, v_uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(_MainTex, v_uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(_MainTex, v_uv - dir * 0.5).rgb + texture(_MainTex, v_uv + dir * 0.5).rgb);
  float lb = luma(b);
  fragColor = vec4((lb < lo || lb > hi) ? a : b, centre.a);
}
