// GLSL 330 core sources of the renderer's three programs:
//  - mesh: lit (ambient plus up to kMaxLights directional or point lights, a soft highlight),
//    unlit, or outline (the mesh grown outwards by a width, drawn as a shell in one color);
//    color x main texture with its scale and offset;
//  - sprite: textured, colored triangles in any space (UI in pixels, particles and world text
//    in world space); fonts come in as textures whose alpha is the glyph coverage;
//  - sky: a full-screen gradient, sky above the horizon and ground below, from the view ray.
#pragma once

namespace desktop::shaders {

// Holds the shader text as compile-time strings, in vertex and fragment pairs joined by outputs
// and inputs of the same name. GlScenePass builds the mesh and sky pairs and sets their uniforms
// by name, while the mesh attribute locations match those set in GlResources::Upload and
// GlScenePass::BindInstances, so a rename or renumbering has to be made on both sides. This limit
// sizes the arrays in GlScenePass::SetLights; the mesh fragment shader writes its array size as a
// literal 4, so the two change together.
inline constexpr int kMaxLights = 4;

// The normal matrix is the inverse transpose of the model's 3 by 3 part, which keeps normals
// square to the surface under uneven scale. The outline direction is normalized after the model
// transform, so the width does not grow with the object: a corner at x = 1 scaled by 2 with width
// 0.04 lands at 2.04. With uv scale 2 and offset 0.5, u = 0.25 becomes 1.0.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: draws of one mesh with one material go out as one instanced call.
layout(location = 3) in mat4 aModel;         // locations 3..6
layout(location = 7) in mat3 aNormalMatrix;  // locations 7..9
uniform mat4 uViewProjection;
uniform vec4 uUvScaleOffset;
uniform float uOutlineWidth;  // world units; 0 for a plain draw
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    if (uOutlineWidth > 0.0) {
        // Grow along the direction from the centre where there is one: corners that share a
        // position move together, so a hard-edged mesh keeps a closed shell.
        vec3 away = length(aPosition) > 1e-4 ? normalize(mat3(aModel) * aPosition) : n;
        world.xyz += away * uOutlineWidth;
    }
    vNormal = n;
    vWorld = world.xyz;
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uLightCount;
uniform vec4 uLightDirection[4];  // xyz: direction the light shines; w: 0 directional, 1 point
uniform vec4 uLightPosition[4];   // xyz: position; w: range
uniform vec4 uLightColor[4];      // rgb: color times intensity
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    if (uLit == 0) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uEye - vWorld);
    vec3 diffuse = vec3(0.0);
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float fade = 1.0;
        if (uLightDirection[i].w < 0.5) {
            l = -normalize(uLightDirection[i].xyz);
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float dist = length(d);
            l = dist > 1e-5 ? d / dist : vec3(0.0, 1.0, 0.0);
            float t = clamp(1.0 - dist / max(uLightPosition[i].w, 1e-4), 0.0, 1.0);
            fade = t * t;
        }
        float lambert = max(dot(n, l), 0.0);
        diffuse += uLightColor[i].rgb * lambert * fade;
        if (lambert > 0.0) {
            // x^32 by squaring: five multiplies, where pow costs a log and an exp per pixel on
            // a software rasterizer.
            float s = max(dot(n, normalize(l + toEye)), 0.0);
            s *= s;
            s *= s;
            s *= s;
            s *= s;
            s *= s;
            highlight += uLightColor[i].rgb * s * 0.15 * fade;
        }
    }
    fragColor = vec4(base.rgb * (uAmbient + diffuse) + highlight, base.a);
}
)";

// There is no model matrix, so positions must already be in the space uViewProjection maps from.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Discarded pixels write neither color nor depth, so the empty parts of glyphs and discs leave
// what is behind untouched. The cut-off lies below one 8-bit step (1/255, about 0.004), so the
// faintest coverage at full color alpha still draws.
inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Takes no attributes; three vertices at (-1, -1), (3, -1) and (-1, 3) cover the screen. With z
// equal to w the depth is exactly 1, the far plane, which is why DrawSky switches to GL_LEQUAL:
// GL_LESS would reject it against a depth buffer cleared to 1.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle over the whole screen.
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uGroundFar;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c;
    if (dir.y >= 0.0) {
        c = mix(uHorizon, uZenith, pow(clamp(dir.y, 0.0, 1.0), 0.6));
    } else {
        // Ground: darker straight down, hazing into the horizon far away.
        c = mix(uHorizon, mix(uGroundFar, uGround, clamp(-dir.y * 2.5, 0.0, 1.0)), clamp(-dir.y * 40.0, 0.0, 1.0));
    }
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace desktop::shaders
