# Vyk/CardBack: the back of a card, one picture on the card's rounded shape.
queue 2000
blend off
zwrite on
ztest lequal
cull off
property _BackGroundTex texture white
property _Color color 1 1 1 1

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;
// The card's rounded outline, in card units (1 wide, 1.4 high): negative inside.
float card_edge(vec2 uv) {
  vec2 q = abs((uv - vec2(0.5)) * vec2(1.0, 1.4)) - vec2(0.5, 0.7) + vec2(0.07);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.07;
}
void main() {
  if (card_edge(v_uv) > 0.0) discard;
  vec4 back = texture(_BackGroundTex, v_uv * _BackGroundTex_ST.xy + _BackGroundTex_ST.zw) * _Color;
  fragColor = vec4(back.rgb, 1.0);
}
