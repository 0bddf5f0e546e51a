# Vyk/CardNumber: a number on an empty card back. _NumUV.x shows the units digit, .y the tens;
# each digit texture's offset moves it across the card.
queue 2000
blend off
zwrite on
ztest lequal
cull off
property _BackGroundTex texture white
property _Num1Tex texture black
property _Num2Tex texture black
property _NumUV vector 1 0 0 0
property _NumColor color 0.16 0.18 0.24 1

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;
// A digit fills the middle of the card: a box 0.5 wide and 0.55 high around the centre.
float digit(sampler2D tex, vec4 st) {
  vec2 uv = (v_uv - vec2(0.5)) / vec2(0.5, 0.55) + vec2(0.5);
  uv = uv * st.xy + st.zw / vec2(0.5, 0.55);
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 0.0;
  return texture(tex, uv).a;
}
// The card's rounded outline, in card units (1 wide, 1.4 high): negative inside.
float card_edge(vec2 uv) {
  vec2 q = abs((uv - vec2(0.5)) * vec2(1.0, 1.4)) - vec2(0.5, 0.7) + vec2(0.07);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.07;
}
void main() {
  if (card_edge(v_uv) > 0.0) discard;
  vec4 paper = texture(_BackGroundTex, v_uv);
  float ink = max(_NumUV.x * digit(_Num1Tex, _Num1Tex_ST), _NumUV.y * digit(_Num2Tex, _Num2Tex_ST));
  fragColor = vec4(mix(paper.rgb, _NumColor.rgb, ink), 1.0);
}
