/*
 * Stores shader properties by name, with separate maps for ints, floats, colours and vectors, plus
 * a collection of enabled keywords. The main and emission colours live in public fields instead,
 * and the colour accessors redirect their property names there, so both ways of access see the
 * same value. Getters return zero values for unknown names, so HasProperty is what tells an unset
 * property from a zero one.
 */
#include "engine/render/Material.h"

namespace eng {

namespace {
// Both names lead to one field, so a colour set as _Color reads back as _BaseColor.
bool IsMainColor(std::string_view p) { return p == "_Color" || p == "_BaseColor"; }
bool IsEmissionColor(std::string_view p) { return p == "_EmissionColor"; }
}  // namespace

Material::Material(std::string shader, std::string materialName)
    : name(std::move(materialName)), shaderName(std::move(shader)) {}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    // The suffix is added each time, so an instance of an instance carries it twice.
    copy->name = source.name + " (Instance)";
    return copy;
}

void Material::SetInt(std::string_view property, int value) {
    // Looking up first means that overwriting an existing entry builds no std::string; only a new
    // name does. The other setters follow the same pattern.
    auto it = ints_.find(property);
    if (it != ints_.end()) it->second = value;
    else ints_.emplace(std::string(property), value);
}

int Material::GetInt(std::string_view property) const {
    auto it = ints_.find(property);
    if (it != ints_.end()) return it->second;
    // Shaders read integers and floats from the same kind of uniform; a value
    // set as one reads back as the other.
    auto f = floats_.find(property);
    // The cast drops the fraction, so 2.9 reads as 2. Where both maps hold the name, each getter
    // prefers its own type: after SetInt 1 and SetFloat 2.5, GetInt gives 1 and GetFloat gives
    // 2.5.
    return f != floats_.end() ? static_cast<int>(f->second) : 0;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it != floats_.end()) it->second = value;
    else floats_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    if (it != floats_.end()) return it->second;
    auto i = ints_.find(property);
    return i != ints_.end() ? static_cast<float>(i->second) : 0.f;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (IsMainColor(property)) {
        color = value;
        return;
    }
    if (IsEmissionColor(property)) {
        emissionColor = value;
        return;
    }
    auto it = colors_.find(property);
    if (it != colors_.end()) it->second = value;
    else colors_.emplace(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    if (IsMainColor(property)) return color;
    if (IsEmissionColor(property)) return emissionColor;
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color(0.f, 0.f, 0.f, 0.f);
}

void Material::SetVector(std::string_view property, const Vector4& value) {
    auto it = vectors_.find(property);
    if (it != vectors_.end()) it->second = value;
    else vectors_.emplace(std::string(property), value);
}

Vector4 Material::GetVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it != vectors_.end() ? it->second : Vector4::zero();
}

bool Material::HasProperty(std::string_view property) const {
    // The built-in colour names count as present even if nobody has set them.
    return IsMainColor(property) || IsEmissionColor(property) || ints_.count(property) ||
           floats_.count(property) || colors_.count(property) || vectors_.count(property);
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!keyword.empty()) keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    // Erasing by iterator works after a string_view lookup, whereas the standard containers accept
    // such a key in erase only from C++23.
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

std::vector<std::string> Material::enabledKeywords() const {
    return {keywords_.begin(), keywords_.end()};
}

void Material::CopyPropertiesFrom(const Material& other) {
    // The assignment below replaces the name as well, so it is saved first and put back
    // afterwards.
    std::string keep = name;
    *this = other;
    name = std::move(keep);
}

}  // namespace eng
