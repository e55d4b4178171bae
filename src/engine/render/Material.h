// How a surface is drawn: the shader by name, the main and emission
// colours, named shader properties (ints, floats, colours, vectors),
// shader keywords and the render queue.
//
// Materials are shared with std::shared_ptr<Material>. A renderer's
// material() hands out a per-renderer copy (see MeshRenderer.h), so changing
// it affects that renderer only; sharedMaterial() is the one all renderers
// using it share.
//
// `color` and `emissionColor` are the same values as the colour properties
// "_Color"/"_BaseColor" and "_EmissionColor": SetColor/GetColor with those
// names read and write the fields, so code written either way agrees.
// Reading a property that was never set gives 0 (transparent black for
// colours) without complaint, as shaders see unset uniforms. Ints and
// floats of one name read each other, as they share a uniform kind.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace eng {

// Standard render queue values: lower draws first.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
public:
    explicit Material(std::string shader = "Standard", std::string materialName = "Material");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // A copy of source with its own properties; name gets " (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    std::string name;
    std::string shaderName;
    Color color = Color::white();
    Color emissionColor = Color::black();
    int renderQueue = RenderQueue::Geometry;

    // --- named properties ---------------------------------------------------
    void SetInt(std::string_view property, int value);
    int GetInt(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property) const;
    // True when the property was set (or is one of the colour fields).
    bool HasProperty(std::string_view property) const;

    // Every property that was set, for a backend binding uniforms.
    const std::map<std::string, int, std::less<>>& intProperties() const { return ints_; }
    const std::map<std::string, float, std::less<>>& floatProperties() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colorProperties() const { return colors_; }
    const std::map<std::string, Vector4, std::less<>>& vectorProperties() const { return vectors_; }

    // --- keywords -------------------------------------------------------------
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> enabledKeywords() const;

    // Copies shader, colours, queue, properties and keywords (not the name).
    void CopyPropertiesFrom(const Material& other);

private:
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;  // other than the two fields
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace eng
