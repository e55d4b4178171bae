// A reference to an object template (a named builder registered with the
// template registry). Data assets and components hold these; the object is
// made by instantiating the template. An empty name is "none".
#pragma once

#include <string>

namespace eng {

struct TemplateRef {
    std::string name;

    TemplateRef() = default;
    explicit TemplateRef(std::string n) : name(std::move(n)) {}
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace eng
