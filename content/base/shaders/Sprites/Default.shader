# Sprite renderers: the sprite's texture times the vertex colour (the renderer's tint) and _Color,
# drawn after the opaque queue far to near, lit by nothing and untouched by fog.
queue 3000
blend alpha
zwrite off
ztest lequal
cull off
property _MainTex texture white
property _Color color 1 1 1 1

--- vertex
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);
  v_uv = in_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = in_Color * _Color;
}

--- fragment
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
