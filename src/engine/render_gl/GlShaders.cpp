#include "engine/render_gl/GlShaders.h"

#include <vector>

namespace eng::gl {

namespace {

// --- shared pieces ---------------------------------------------------------------

const char* kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    mat4 uLightViewProj;
    mat4 uShadowMatrix;
    vec4 uCamera;        // xyz position
    vec4 uBend;          // horizontal, vertical, curvature, camera z
    vec4 uAmbient;       // rgb
    vec4 uFogColor;      // rgb, a = 0 no fog, 1 linear, 2 exponential, 3 exponential squared
    vec4 uFogParams;     // density, start, end
    vec4 uSunDir;        // towards the sun, w = 1 when there is one
    vec4 uSunColor;      // rgb x intensity, a = shadow strength
    vec4 uShadowParams;  // x = sun shadows on, y = texel size, z = depth bias, w = soft
    vec4 uLightCounts;   // x = pixel lights, y = pixel + vertex lights
    vec4 uLightPos[8];   // xyz, w = 0 point, 1 spot, 2 directional (xyz towards it)
    vec4 uLightColor[8]; // rgb x intensity, a = range
    vec4 uLightSpot[8];  // xyz spot direction, w = cos of half the cone
};

vec3 Bend(vec3 p) {
    float d = max(0.0, p.z - uBend.w);
    float k = uBend.z * d * d;
    return vec3(p.x + uBend.x * k, p.y - uBend.y * k, p.z);
}

float FogFactor(float dist) {
    float mode = uFogColor.a;
    if (mode < 0.5) return 1.0;
    float f;
    if (mode < 1.5) {
        float span = uFogParams.z - uFogParams.y;
        f = span > 0.0 ? (uFogParams.z - dist) / span : (dist < uFogParams.z ? 1.0 : 0.0);
    } else if (mode < 2.5) {
        f = exp(-uFogParams.x * dist);
    } else {
        float x = uFogParams.x * dist;
        f = exp(-x * x);
    }
    return clamp(f, 0.0, 1.0);
}

// Direction towards light i and the light arriving at p.
void LightAt(int i, vec3 p, out vec3 L, out vec3 radiance) {
    vec4 lp = uLightPos[i];
    vec4 lc = uLightColor[i];
    if (lp.w > 1.5) {
        L = lp.xyz;
        radiance = lc.rgb;
        return;
    }
    vec3 d = lp.xyz - p;
    float dist2 = max(dot(d, d), 1e-8);
    L = d * inversesqrt(dist2);
    float range = max(lc.a, 1e-3);
    float x = dist2 / (range * range);
    // Inverse-square-like falloff that reaches zero exactly at the range.
    float edge = clamp(1.0 - x * x, 0.0, 1.0);
    float att = edge * edge / (1.0 + 25.0 * x);
    if (lp.w > 0.5) {
        vec4 s = uLightSpot[i];
        float inner = mix(s.w, 1.0, 0.25);
        att *= smoothstep(s.w, inner, dot(-L, s.xyz));
    }
    radiance = lc.rgb * att;
}
)";

// --- lit meshes ---------------------------------------------------------------

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;

// Per draw: model matrix (columns 0-3), normal matrix (4-6), flags (7:
// x = receives shadows).
uniform vec4 uDraw[8];

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vVertexLight;
#if SHADOWS
out vec4 vShadow;
#endif

void main() {
    mat4 model = mat4(uDraw[0], uDraw[1], uDraw[2], uDraw[3]);
    vec3 world = Bend((model * vec4(aPosition, 1.0)).xyz);
    vec3 n = mat3(uDraw[4].xyz, uDraw[5].xyz, uDraw[6].xyz) * aNormal;
    n = dot(n, n) > 1e-12 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    vWorld = world;
    vNormal = n;
    vColor = aColor;
    // Lights past the per-pixel budget are evaluated here, diffuse only.
    vec3 vertexLight = vec3(0.0);
    int first = int(uLightCounts.x);
    int total = int(uLightCounts.y);
    for (int i = first; i < total; ++i) {
        vec3 L;
        vec3 radiance;
        LightAt(i, world, L, radiance);
        vertexLight += radiance * max(dot(n, L), 0.0);
    }
    vVertexLight = vertexLight;
#if SHADOWS
    vShadow = uShadowMatrix * vec4(world, 1.0);
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vVertexLight;
#if SHADOWS
in vec4 vShadow;
uniform highp sampler2DShadow uShadowMap;
#endif

uniform vec4 uDraw[8];
// Material: colour, emission, (smoothness, unlit, alpha cut-off or -1, unused).
uniform vec4 uMaterial[3];

layout(location = 0) out vec4 fragColor;

#if SHADOWS
float SunShadow() {
    vec3 c = vShadow.xyz / vShadow.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float ref = c.z - uShadowParams.z;
    float lit;
    if (uShadowParams.w > 0.5) {
        float o = uShadowParams.y * 1.5;
        lit = 0.25 * (texture(uShadowMap, vec3(c.xy + vec2(-o, -o), ref)) +
                      texture(uShadowMap, vec3(c.xy + vec2(o, -o), ref)) +
                      texture(uShadowMap, vec3(c.xy + vec2(-o, o), ref)) +
                      texture(uShadowMap, vec3(c.xy + vec2(o, o), ref)));
    } else {
        lit = texture(uShadowMap, vec3(c.xy, ref));
    }
    return mix(1.0, lit, uSunColor.a);
}
#endif

void main() {
    vec4 albedo = uMaterial[0] * vColor;
    if (uMaterial[2].z >= 0.0 && albedo.a < uMaterial[2].z) discard;
    vec3 color;
    if (uMaterial[2].y > 0.5) {
        color = albedo.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCamera.xyz - vWorld);
        float smoothness = clamp(uMaterial[2].x, 0.0, 1.0);
        float shininess = exp2(10.0 * smoothness + 1.0);
        float ks = 0.5 * smoothness;
        vec3 diffuse = uAmbient.rgb + vVertexLight;
        vec3 specular = vec3(0.0);
        if (uSunDir.w > 0.5) {
            float ndl = max(dot(n, uSunDir.xyz), 0.0);
            float lit = 1.0;
#if SHADOWS
            if (uShadowParams.x > 0.5 && uDraw[7].x > 0.5 && ndl > 0.0) lit = SunShadow();
#endif
            diffuse += uSunColor.rgb * (ndl * lit);
            if (ndl > 0.0)
                specular += uSunColor.rgb * (ks * lit * pow(max(dot(n, normalize(uSunDir.xyz + v)), 0.0), shininess));
        }
        int pixelLights = int(uLightCounts.x);
        for (int i = 0; i < pixelLights; ++i) {
            vec3 L;
            vec3 radiance;
            LightAt(i, vWorld, L, radiance);
            float ndl = max(dot(n, L), 0.0);
            diffuse += radiance * ndl;
            if (ndl > 0.0) specular += radiance * (ks * pow(max(dot(n, normalize(L + v)), 0.0), shininess));
        }
        color = albedo.rgb * diffuse + specular;
    }
    color += uMaterial[1].rgb;
    color = mix(uFogColor.rgb, color, FogFactor(length(vWorld - uCamera.xyz)));
    fragColor = vec4(color, albedo.a);
}
)";

// --- shadow depth ----------------------------------------------------------------

const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform vec4 uDraw[8];
void main() {
    mat4 model = mat4(uDraw[0], uDraw[1], uDraw[2], uDraw[3]);
    // Bent like the visible pass, so shadows land where the bent world is.
    vec3 world = Bend((model * vec4(aPosition, 1.0)).xyz);
    gl_Position = uLightViewProj * vec4(world, 1.0);
}
)";

const char* kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// --- particles and trails -----------------------------------------------------------

const char* kEffectsVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 world = Bend(aPosition);
    vUv = aUv;
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kEffectsFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
// x = 0 soft round particle, 1 ribbon; y = 1 additive.
uniform vec4 uEffect;
layout(location = 0) out vec4 fragColor;
void main() {
    float mask;
    if (uEffect.x < 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        mask = 1.0 - smoothstep(0.45, 1.0, r);
    } else {
        mask = 1.0 - smoothstep(0.75, 1.0, abs(vUv.y * 2.0 - 1.0));
    }
    vec4 c = vColor;
    c.a *= mask;
    float fog = FogFactor(length(vWorld - uCamera.xyz));
    if (uEffect.y > 0.5) c.a *= fog;  // added light fades out in fog
    else c.rgb = mix(uFogColor.rgb, c.rgb, fog);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// --- sky gradient -------------------------------------------------------------------

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen, at the far plane so that only
    // pixels nothing was drawn on run the fragment stage.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyGround;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 c;
    if (dir.y >= 0.0) c = mix(uSkyHorizon.rgb, uSkyTop.rgb, smoothstep(0.0, 0.45, dir.y));
    else c = mix(uSkyHorizon.rgb, uSkyGround.rgb, smoothstep(0.0, 0.2, -dir.y));
    fragColor = vec4(c, 1.0);
}
)";

// --- screen overlays ------------------------------------------------------------------

const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uImage, vUv); }
)";

std::string Prefix(bool gles, bool fragment, bool shadows) {
    std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
    if (gles) {
        s += fragment ? "precision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                        "precision highp sampler2DShadow;\n"
                      : "precision highp float;\nprecision highp int;\n";
    }
    s += shadows ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n";
    return s;
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* ProgramName(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::Lit: return "lit";
        case ProgramKind::LitShadowed: return "lit with shadows";
        case ProgramKind::ShadowDepth: return "shadow depth";
        case ProgramKind::Effects: return "effects";
        case ProgramKind::Sky: return "sky";
        case ProgramKind::Overlay: return "overlay";
    }
    return "?";
}

GLuint BuildProgram(ProgramKind kind, bool gles, std::string& error) {
    const bool shadows = kind == ProgramKind::LitShadowed;
    const bool scene = kind != ProgramKind::Sky && kind != ProgramKind::Overlay;
    const char* vs = nullptr;
    const char* fs = nullptr;
    switch (kind) {
        case ProgramKind::Lit:
        case ProgramKind::LitShadowed: vs = kLitVertex; fs = kLitFragment; break;
        case ProgramKind::ShadowDepth: vs = kShadowVertex; fs = kShadowFragment; break;
        case ProgramKind::Effects: vs = kEffectsVertex; fs = kEffectsFragment; break;
        case ProgramKind::Sky: vs = kSkyVertex; fs = kSkyFragment; break;
        case ProgramKind::Overlay: vs = kOverlayVertex; fs = kOverlayFragment; break;
    }
    const std::string common = scene ? kFrameBlock : "";
    GLuint v = Compile(GL_VERTEX_SHADER, Prefix(gles, false, shadows) + common + vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, Prefix(gles, true, shadows) + common + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    if (scene) {
        const GLuint block = glGetUniformBlockIndex(program, "Frame");
        if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
    }
    return program;
}

}  // namespace eng::gl
