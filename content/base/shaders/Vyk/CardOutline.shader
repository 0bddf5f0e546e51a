# Vyk/CardOutline: a soft rim around the card, in the outline colour; the face and back cover its
# middle, so only the border shows.
queue 3000
blend alpha
zwrite off
ztest lequal
cull off
property _OutlineColor color 0 0 0 0.2
# Width of the rim as a share of the outline quad, across and along.
property _OutlineWidth vector 0.0327 0.0238 0 0

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
  // 0 at the outer edge, 1 where the card itself begins.
  vec2 edge = min(v_uv, 1.0 - v_uv) / _OutlineWidth.xy;
  float inner = clamp(min(edge.x, edge.y), 0.0, 1.0);
  fragColor = vec4(_OutlineColor.rgb, _OutlineColor.a * smoothstep(0.0, 1.0, inner));
}
