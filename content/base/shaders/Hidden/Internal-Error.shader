# What broken shaders and missing materials look like.
queue 2000
blend off
zwrite on
ztest lequal
cull off

--- vertex
void main() { gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0); }

--- fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
