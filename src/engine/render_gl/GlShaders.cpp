/*
 * Holds the GLSL sources of the GL backend as text and turns them into linked programs. A build
 * call picks a vertex and fragment pair with its macros; Link puts a version header, those macros
 * and, for scene passes, the common frame declarations in front of each source, then compiles and
 * links. One source thus serves many variants, chosen by the preprocessor. Failure comes back as
 * program 0, and a nonzero program belongs to the caller. Nothing is cached here; LitVariant
 * supplies a key for callers that do. A GL context must be current during a build.
 */
#include "engine/render_gl/GlShaders.h"

#include <algorithm>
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
    vec4 uFogParams;     // density, linear scale, linear offset (f = depth * scale + offset)
    vec4 uSunDir;        // towards the sun, w = 1 when there is one
    vec4 uSunColor;      // rgb x intensity, a = shadow strength
    vec4 uShadowParams;  // x = sun shadows on, y = texel size, z = depth bias, w = soft
    vec4 uLightCounts;   // x = pixel lights, y = pixel + vertex lights, z = shadow normal offset
    vec4 uCameraForward; // xyz: fog goes by depth along it
    vec4 uLightPos[8];   // packed for LightFrom
    vec4 uLightColor[8];
    vec4 uLightSpot[8];
};

vec3 Bend(vec3 p) {
    float d = max(0.0, p.z - uBend.w);
    float k = uBend.z * d * d;
    return vec3(p.x + uBend.x * k, p.y - uBend.y * k, p.z);
}

// FOG_MODE: 0 none, 1 linear, 2 exponential, 3 exponential squared.
float FogFactor(float dist) {
#if FOG_MODE == 1
    float f = dist * uFogParams.y + uFogParams.z;
#elif FOG_MODE == 2
    float f = exp(-uFogParams.x * dist);
#elif FOG_MODE == 3
    float x = uFogParams.x * dist;
    float f = exp(-x * x);
#else
    float f = 1.0;
#endif
    return clamp(f, 0.0, 1.0);
}

// The light arriving at p from a light packed as (position, spot ramp
// scale), (colour x intensity, 1 / range^2), (spot direction, cosine of the
// cone's edge), and the direction towards it. One branch-free formula for
// all kinds: a directional light sits far away along its direction with an
// endless range, a point light has a cone that takes in every direction.
vec3 LightFrom(vec4 pos, vec4 col, vec4 spot, vec3 p, out vec3 L) {
    vec3 d = pos.xyz - p;
    float dist2 = max(dot(d, d), 1e-8);
    L = d * inversesqrt(dist2);
    float x = dist2 * col.a;
    // Inverse-square-like falloff that reaches zero exactly at the range.
    float edge = clamp(1.0 - x * x, 0.0, 1.0);
    float cone = clamp((dot(-L, spot.xyz) - spot.w) * pos.w, 0.0, 1.0);
    return col.rgb * (edge * edge / (1.0 + 25.0 * x) * cone);
}

// LightFrom for a light known to shine every way (a point light): the same
// falloff without the cone.
vec3 PointLightFrom(vec4 pos, vec4 col, vec3 p, out vec3 L) {
    vec3 d = pos.xyz - p;
    float dist2 = max(dot(d, d), 1e-8);
    L = d * inversesqrt(dist2);
    float x = dist2 * col.a;
    float edge = clamp(1.0 - x * x, 0.0, 1.0);
    return col.rgb * (edge * edge / (1.0 + 25.0 * x));
}
)";

// --- lit meshes ---------------------------------------------------------------

// Variants (see LitVariant): SHADOWS, UNLIT, ALPHA_TEST, PIXEL_LIGHTS
// (0-8: how many of the frame's pixel lights reach the object; unrolled),
// PIXEL_SPOTS (how many of those, first in the list, are spot lights),
// VERTEX_LIGHTS (the frame has lights past its pixel ones, evaluated per
// vertex), VERTEX_SUN (ambient, sun and vertex lights per vertex), FOG_MODE.
//
// With VERTEX_SUN and no pixel lights the vertex stage works out the whole
// colour (VERTEX_LIT), and unlit surfaces need none: for both the vertex
// stage hands over the finished colour, emission and alpha included
// (VERTEX_COLOR), and a pixel only interpolates that one value and adds the
// fog, the cheapest surface a software rasteriser can draw. Every part of
// that colour is a vertex value times constants, so interpolating the sum
// is exact.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
// Per instance: where it stands (see PointInstances).
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;

#define NEEDS_WORLD (!UNLIT && (PIXEL_LIGHTS > 0 || SPECULAR))
#define PER_VERTEX_SUN (!UNLIT && VERTEX_SUN)
#define VERTEX_LIT (PER_VERTEX_SUN && PIXEL_LIGHTS == 0)
#define VERTEX_COLOR (UNLIT || VERTEX_LIT)
#define NEEDS_NORMAL (!UNLIT && !VERTEX_LIT)
#define NEEDS_VERTEX_LIGHT (!UNLIT && (VERTEX_LIGHTS || PER_VERTEX_SUN))
#define PASSES_VERTEX_LIGHT (NEEDS_VERTEX_LIGHT && !VERTEX_LIT)
#if VERTEX_COLOR
uniform vec4 uMaterial[3];
// The finished colour before fog; alpha is the albedo's.
out vec4 vFinal;
#else
out vec4 vColor;
#endif
#if NEEDS_WORLD
out vec3 vWorld;
#endif
#if FOG_MODE > 0
// Fog by view depth: affine across a triangle, so interpolation is exact
// and no per-pixel distance is needed.
out float vFogDepth;
#endif
#if NEEDS_NORMAL
out vec3 vNormal;
#endif
#if PASSES_VERTEX_LIGHT
out vec3 vVertexLight;
#endif
#if SHADOWS && !UNLIT
out vec4 vShadow;
#endif

void main() {
    vec3 world = Bend((aModel * vec4(aPosition, 1.0)).xyz);
#if NEEDS_WORLD
    vWorld = world;
#endif
#if FOG_MODE > 0
    vFogDepth = dot(world - uCamera.xyz, uCameraForward.xyz);
#endif
#if VERTEX_COLOR
    vFinal = uMaterial[0] * aColor;
#if UNLIT
    vFinal.rgb += uMaterial[1].rgb;
#endif
#else
    vColor = aColor;
#endif
#if !UNLIT
    vec3 n = aNormalMatrix * aNormal;
    n = dot(n, n) > 1e-12 ? normalize(n) : vec3(0.0, 1.0, 0.0);
#if NEEDS_NORMAL
    vNormal = n;
#endif
#if NEEDS_VERTEX_LIGHT
    vec3 vertexLight = vec3(0.0);
#if PER_VERTEX_SUN
    vertexLight = uAmbient.rgb;
    if (uSunDir.w > 0.5) vertexLight += uSunColor.rgb * max(dot(n, uSunDir.xyz), 0.0);
#endif
#if VERTEX_LIGHTS
    // Lights past the frame's per-pixel ones, diffuse only.
    int total = int(uLightCounts.y);
    for (int i = int(uLightCounts.x); i < total; ++i) {
        vec3 L;
        vec3 radiance = LightFrom(uLightPos[i], uLightColor[i], uLightSpot[i], world, L);
        vertexLight += radiance * max(dot(n, L), 0.0);
    }
#endif
#if VERTEX_LIT
    vFinal.rgb = vertexLight * vFinal.rgb + uMaterial[1].rgb;
#else
    vVertexLight = vertexLight;
#endif
#endif
#if SHADOWS
    // Looked up a little off the surface along its normal: the surface
    // does not shadow itself (acne) at grazing sun angles.
    vShadow = uShadowMatrix * vec4(world + n * uLightCounts.z, 1.0);
#endif
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The macro block repeats the vertex stage's, because each "in" here needs a matching "out" there;
// change both together. Light k of the draw starts at uDraw[8 + 3k], so k = 2 reads 14 to 16 and
// an eighth light ends at 31, the last element. A smoothness of 0.5 gives a shininess of exp2(6) =
// 64 and a strength of 0.25. The normal turns with gl_FrontFacing, which the vertex stage cannot
// know, so two-sided materials need the sun worked out here. Points outside the shadow map count
// as fully lit.
const char* kLitFragment = R"(
#define NEEDS_WORLD (!UNLIT && (PIXEL_LIGHTS > 0 || SPECULAR))
#define PER_VERTEX_SUN (!UNLIT && VERTEX_SUN)
#define VERTEX_LIT (PER_VERTEX_SUN && PIXEL_LIGHTS == 0)
#define VERTEX_COLOR (UNLIT || VERTEX_LIT)
#define NEEDS_NORMAL (!UNLIT && !VERTEX_LIT)
#define NEEDS_VERTEX_LIGHT (!UNLIT && (VERTEX_LIGHTS || PER_VERTEX_SUN))
#define PASSES_VERTEX_LIGHT (NEEDS_VERTEX_LIGHT && !VERTEX_LIT)
#if NEEDS_WORLD
in vec3 vWorld;
#endif
#if FOG_MODE > 0
in float vFogDepth;
#endif
#if VERTEX_COLOR
in vec4 vFinal;
#else
in vec4 vColor;
#endif
#if NEEDS_NORMAL
in vec3 vNormal;
#endif
#if PASSES_VERTEX_LIGHT
in vec3 vVertexLight;
#endif
#if SHADOWS && !UNLIT
in vec4 vShadow;
uniform highp sampler2DShadow uShadowMap;
#endif

// Per draw: model matrix (0-3) and normal matrix (4-6), which the vertex
// stage takes per instance instead, flags (7: x = receives shadows), then
// its pixel lights, three vec4 each (8-31).
uniform vec4 uDraw[32];
// Material: colour, emission, (smoothness, unlit, alpha cut-off or -1,
// least alpha written: 1 for opaque surfaces).
uniform vec4 uMaterial[3];

layout(location = 0) out vec4 fragColor;

#if SHADOWS && !UNLIT
float SunShadow() {
    vec3 c = vShadow.xyz / vShadow.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float ref = c.z - uShadowParams.z;
    float lit;
    if (uShadowParams.w > 0.5) {
        float o = uShadowParams.y;  // taps one texel around: a 3 x 3 soft edge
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
#if VERTEX_COLOR
    vec4 albedo = vFinal;
#else
    vec4 albedo = uMaterial[0] * vColor;
#endif
#if ALPHA_TEST
    // Only cut-out materials discard: a shader that can discard loses the
    // early depth test, which matters most on software rasterisers.
    if (albedo.a < uMaterial[2].z) discard;
#endif
    vec3 color;
#if VERTEX_COLOR
    color = vFinal.rgb;  // albedo x light + emission, from the vertex stage
#else
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
#if SPECULAR
        vec3 v = normalize(uCamera.xyz - vWorld);
#endif
        float smoothness = clamp(uMaterial[2].x, 0.0, 1.0);
        float shininess = exp2(10.0 * smoothness + 1.0);
        float ks = 0.5 * smoothness;
#if PER_VERTEX_SUN
        vec3 diffuse = vVertexLight;
#else
        vec3 diffuse = uAmbient.rgb;
#if VERTEX_LIGHTS
        diffuse += vVertexLight;
#endif
#endif
        vec3 specular = vec3(0.0);
#if !PER_VERTEX_SUN
        if (uSunDir.w > 0.5) {
            float ndl = max(dot(n, uSunDir.xyz), 0.0);
            float lit = 1.0;
#if SHADOWS
            if (uShadowParams.x > 0.5 && uDraw[7].x > 0.5 && ndl > 0.0) lit = SunShadow();
#endif
            diffuse += uSunColor.rgb * (ndl * lit);
#if SPECULAR
            if (ndl > 0.0)
                specular += uSunColor.rgb * (ks * lit * pow(max(dot(n, normalize(uSunDir.xyz + v)), 0.0), shininess));
#endif
        }
#endif
        // The frame's pixel lights that reach this object, carried in the
        // draw's own uniforms so that every index is a constant. Lamps
        // light diffusely: a highlight per lamp per pixel costs more than
        // it shows.
#if PIXEL_LIGHTS > 0
        // Spot lights first, then point lights, which need no cone.
        for (int k = 0; k < PIXEL_LIGHTS; ++k) {
            vec3 L;
            vec3 radiance = k < PIXEL_SPOTS
                                ? LightFrom(uDraw[8 + 3 * k], uDraw[9 + 3 * k], uDraw[10 + 3 * k], vWorld, L)
                                : PointLightFrom(uDraw[8 + 3 * k], uDraw[9 + 3 * k], vWorld, L);
            diffuse += radiance * max(dot(n, L), 0.0);
        }
#endif
        color = albedo.rgb * diffuse + specular + uMaterial[1].rgb;
    }
#endif
#if FOG_MODE > 0
    color = mix(uFogColor.rgb, color, FogFactor(vFogDepth));
#endif
    fragColor = vec4(color, max(albedo.a, uMaterial[2].w));
}
)";

// --- shadow depth ----------------------------------------------------------------

const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
void main() {
    // Bent like the visible pass, so shadows land where the bent world is.
    vec3 world = Bend((aModel * vec4(aPosition, 1.0)).xyz);
    gl_Position = uLightViewProj * vec4(world, 1.0);
}
)";

// Depth comes from the rasteriser through gl_Position, so this stage has nothing to work out. It
// reads no material and does not discard, which means a mesh writes depth over the whole of its
// triangles.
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
out float vFogDepth;
void main() {
    vec3 world = Bend(aPosition);
    vUv = aUv;
    vColor = aColor;
    vFogDepth = dot(world - uCamera.xyz, uCameraForward.xyz);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The mask shapes the quad without a texture. A round particle is solid up to radius 0.45 and gone
// at 1, so a radius of 0.725 gives 0.5 and the quad's corners, at about 1.41, give 0. A ribbon
// fades only across v: v = 0.9375 lies 0.875 from the middle line, halfway down its ramp, and
// gives 0.5. Additive effects lose alpha in fog instead of taking on its colour, since mixing the
// colour in would add fog light to the frame once per layer.
const char* kEffectsFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFogDepth;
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
#if FOG_MODE > 0
    float fog = FogFactor(vFogDepth);
    if (uEffect.y > 0.5) c.a *= fog;  // added light fades out in fog
    else c.rgb = mix(uFogColor.rgb, c.rgb, fog);
#endif
    fragColor = c;
}
)";

// --- sky gradient -------------------------------------------------------------------

// The sky is a grid over the screen whose colours are worked out per
// vertex: the fragment stage only passes the interpolated colour on, the
// cheapest full-screen pass there is. kSkyCells x kSkyCells cells.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyGround;
out vec3 vColor;
const int kCells = 16;
void main() {
    // Two triangles per cell, corners picked from the vertex index.
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    int cx = cell - (cell / kCells) * kCells;
    int cy = cell / kCells;
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cx + dx), float(cy + dy)) * (2.0 / float(kCells)) - 1.0;
    vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInvViewProj * vec4(p, -1.0, 1.0);
    float up = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w).y;
    vec3 c;
    if (up >= 0.0) c = mix(uSkyHorizon.rgb, uSkyTop.rgb, smoothstep(0.0, 0.45, up));
    else c = mix(uSkyHorizon.rgb, uSkyGround.rgb, smoothstep(0.0, 0.2, -up));
    vColor = c;
    // At the far plane: only pixels nothing was drawn on run the fragment
    // stage.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex stage needs no attributes: 16 x 16 cells of 6 vertices make a draw of 1536, and index
// 1535 is corner 5 of cell 255, at cx = 15, cy = 15. Its z equals w, which lands at depth 1 with
// the default depth range, so against a buffer cleared to 1 the depth function has to accept equal
// values (GL_LEQUAL) for the sky to show.
const char* kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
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

// Positions arrive in canvas units with the origin at the lower left of clip space: on a 1920 x
// 1080 canvas, (960, 540) lands at the centre. The image is sampled for every pixel, so a plain
// coloured shape needs white texels at its coordinates. Nothing here assigns uImage, which leaves
// it at GL's initial value, texture unit 0, until a caller sets it.
const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uImage, vUv); }
)";

// Builds the head of a stage's source. The #version line has to come before everything else in the
// text, so callers append to this string and put nothing ahead of it.
std::string Prefix(bool gles, bool fragment, const std::string& defines) {
    std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
    if (gles) {
        // GLSL ES gives fragment shaders no default float precision and no default for
        // sampler2DShadow, so a stage that uses them would not compile without these lines. Both
        // stages use highp because uMaterial can be declared in both, and ES refuses to link a
        // uniform whose precision differs between them.
        s += fragment ? "precision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                        "precision highp sampler2DShadow;\n"
                      : "precision highp float;\nprecision highp int;\n";
    }
    return s + defines;
}

// The shaders test their switches with #if, not #ifdef, so a switch that is off must still be
// defined, as 0. A bool argument converts to 0 or 1: Define("UNLIT", false) yields "#define UNLIT
// 0". The closing newline keeps the next directive on a line of its own.
std::string Define(const char* name, int value) {
    return std::string("#define ") + name + " " + std::to_string(value) + "\n";
}

// Returns a shader object the caller must delete, or 0 after writing the driver's log to error. On
// success error is left as it was, so the return value is what tells the two apart.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // The null length array means the text is read up to its terminator. GL copies it during this
    // call, so source need not outlive the function.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminator and is 0 when there is no log. Keeping at
        // least one zeroed char makes log.data() a valid empty string even then.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        // The caller gets 0 and so has no handle left to free the failed shader with.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}


// Compiles both stages and links them; on each failing path the objects made so far are deleted
// before 0 is returned. With scene set, both stages get the frame block, and so the same Bend, fog
// and light functions. Without it, a source has to declare every uniform it uses.
GLuint Link(const char* vs, const char* fs, bool gles, bool scene, const std::string& defines,
            std::string& error) {
    const std::string common = scene ? kFrameBlock : "";
    // The macros go before the common text because FogFactor in it already tests FOG_MODE. Line
    // numbers in a compile log count from the #version line, so the header, the macros and the
    // frame block all push a shader's own lines down.
    GLuint v = Compile(GL_VERTEX_SHADER, Prefix(gles, false, defines) + common + vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, Prefix(gles, true, defines) + common + fs, error);
    if (!f) {
        // The vertex shader has already compiled by now and is not attached to anything, so it
        // would leak if it were not deleted here.
        glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program it is attached to
    // is deleted. From here on the program is the one object left to look after, whether or not
    // the link worked.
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
        // Neither GLSL 3.30 core nor ES 3.00 lets the shader name a block's binding point itself,
        // so it is fixed here, once per program. Scene programs read their frame data from the
        // uniform buffer bound at point 0. The index is checked first because passing
        // GL_INVALID_INDEX on would raise a GL error.
        const GLuint block = glGetUniformBlockIndex(program, "Frame");
        if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
    }
    return program;
}

}  // namespace

// Packs the variant into 16 bits: flags in 0 to 3, pixel lights in 4 to 7, fog mode in 8 and 9,
// specular in 10, vertex sun in 11 and spot lights in 12 to 15. RendererState::Lit finds programs
// by this value alone, so a new field that changes the shader needs bits of its own, or two
// variants would share one program. Three pixel lights with one spot, fog mode 2 and vertex sun
// give 48 + 512 + 2048 + 4096 = 6704.
uint32_t LitVariant::Key() const {
    // The masks stop a count from spilling into its neighbour's bits, at the price of wrapping: 16
    // pixel lights would read as 0. The shader's range of 0 to 8 fits.
    return (shadows ? 1u : 0u) | (unlit ? 2u : 0u) | (alphaTest ? 4u : 0u) | (vertexLights ? 8u : 0u) |
           (static_cast<uint32_t>(pixelLights & 15) << 4) | (static_cast<uint32_t>(fogMode & 3) << 8) | (specular ? (1u << 10) : 0u) |
           (vertexSun ? (1u << 11) : 0u) | (static_cast<uint32_t>(pixelSpots & 15) << 12);
}

// Gives the text that Lit puts in its build error. The lighting parts are left out for an unlit
// variant, whose shader compiles no lighting, while cut-out and fog apply to both kinds. The
// example variant of Key reads "lit, 3 pixel lights (1 spot), sun per vertex, fog 2".
std::string LitVariant::Describe() const {
    std::string s = unlit ? "unlit" : "lit, " + std::to_string(pixelLights) + " pixel lights";
    if (!unlit && pixelSpots > 0) s += " (" + std::to_string(pixelSpots) + " spot)";
    if (!unlit && vertexLights) s += ", vertex lights";
    if (!unlit && vertexSun) s += ", sun per vertex";
    if (!unlit && shadows) s += ", shadows";
    if (alphaTest) s += ", cut-out";
    if (!unlit && specular) s += ", specular";
    if (fogMode) s += ", fog " + std::to_string(fogMode);
    return s;
}

// Settles flags that exclude each other before they become macros. Every macro the lit sources
// test has to be in this list. pixelLights goes in unclamped and must stay within 0 to 8, the
// number of lights uDraw has room for.
GLuint BuildLitProgram(const LitVariant& v, bool gles, std::string& error) {
    // Vertex sun gives way to shadows and specular because the shadow lookup and the highlight sit
    // in the fragment stage's sun branch, which PER_VERTEX_SUN compiles out. With shadows and
    // vertexSun both set, VERTEX_SUN becomes 0 and the sun is worked out per pixel. With neither
    // shadows nor specular it stays 1: no pixel lights then means a colour finished per vertex,
    // while one pixel light makes the vertex stage pass on ambient and sun as vVertexLight.
    const std::string defines = Define("SHADOWS", v.shadows && !v.unlit) + Define("UNLIT", v.unlit) +
                                Define("ALPHA_TEST", v.alphaTest) + Define("VERTEX_LIGHTS", v.vertexLights) +
                                Define("PIXEL_LIGHTS", v.pixelLights) + Define("FOG_MODE", v.fogMode) +
                                Define("SPECULAR", v.specular) + Define("VERTEX_SUN", v.vertexSun && !v.shadows && !v.specular) +
                                Define("PIXEL_SPOTS", std::min(v.pixelSpots, v.pixelLights));
    return Link(kLitVertex, kLitFragment, gles, true, defines, error);
}

// Fog is the one thing that varies at compile time; particle or ribbon and additive or not are
// picked at draw time through uEffect. A mode above 3 still compiles, but FogFactor then takes its
// last branch and returns 1, which means no fog.
GLuint BuildEffectsProgram(int fogMode, bool gles, std::string& error) {
    return Link(kEffectsVertex, kEffectsFragment, gles, true, Define("FOG_MODE", fogMode), error);
}

// The names are string literals, so the pointer stays valid and must not be freed. With no default
// label, a compiler that warns about unhandled enum values can point here when a kind is added.
const char* ProgramName(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::ShadowDepth: return "shadow depth";
        case ProgramKind::Sky: return "sky";
        case ProgramKind::Overlay: return "overlay";
    }
    return "?";
}

// Builds the programs that have no variants. A kind outside the enum falls through to 0 with error
// untouched, so an empty message is possible there.
GLuint BuildProgram(ProgramKind kind, bool gles, std::string& error) {
    switch (kind) {
        case ProgramKind::ShadowDepth:
            // The depth pass needs the frame block for Bend and uLightViewProj. FOG_MODE is
            // defined, though no fog is drawn, because FogFactor comes along in that block and its
            // #if needs a value.
            return Link(kShadowVertex, kShadowFragment, gles, true, Define("FOG_MODE", 0), error);
        // The sky and the overlay take all their inputs from uniforms of their own, so they are
        // linked without the frame block and do not depend on the buffer at binding point 0.
        case ProgramKind::Sky: return Link(kSkyVertex, kSkyFragment, gles, false, "", error);
        case ProgramKind::Overlay: return Link(kOverlayVertex, kOverlayFragment, gles, false, "", error);
    }
    return 0;
}

}  // namespace eng::gl
