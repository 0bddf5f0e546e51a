# The motion blur's accumulation: the new picture over the blend of the frames before it.
queue 2000
blend off
zwrite off
ztest always
property _MainTex texture white
property _AccumTex texture black
property _BlurAmount float 0.8

--- vertex
out vec2 v_uv;
void main() {
  gl_Position = vec4(in_Position.xy, 0.0, 1.0);
  v_uv = in_UV0;
}

--- fragment
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = mix(texture(_MainTex, v_uv), texture(_AccumTex, v_uv), _BlurAmount); }
