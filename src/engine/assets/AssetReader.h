// Reads the fields of one JSON object of a data asset into plain C++ fields.
//
// A data asset's FromJson hook gets a reader for the file's top-level object
// and pulls each field by name:
//
//   reader.Int("price", car.price);
//   reader.Records("cars", [&](eng::AssetReader& item) { ... });
//
// Rules the asset classes rely on:
//  - A missing field leaves the caller's value (the record's default) as it is,
//    so an older file keeps loading when a field is added.
//  - A field of the wrong JSON type is an error: it is logged with the file and
//    the field's path (e.g. "cars[2].price"), the value is left as it was and
//    Ok() turns false; the resource store then refuses the whole asset.
//  - Fields nobody asked for are reported as warnings, which catches typos in
//    hand-edited files without refusing them.
//
// Only engine/assets' .cpp files include the full JSON library; asset classes
// need nothing but this header.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplateRef.h"
#include "engine/math/Color.h"

namespace eng {

class AssetReader {
public:
    // `file` names the source in log lines (normally the asset's file path).
    AssetReader(const nlohmann::json& object, std::string file);

    // Integers: a JSON integer, or a number with no fraction, within int range.
    void Int(std::string_view field, int& out);
    void Float(std::string_view field, float& out);
    // Numbers a designer tunes: a value outside [lo, hi] (or not finite) is
    // logged as an error naming the file and the field, and the caller's value
    // (the default) is kept. Unlike a wrong type it does not refuse the asset,
    // so one bad figure costs only that figure. Returns false when it was out
    // of range.
    bool IntInRange(std::string_view field, int& out, int lo, int hi);
    bool FloatInRange(std::string_view field, float& out, float lo, float hi);
    void Bool(std::string_view field, bool& out);
    void String(std::string_view field, std::string& out);
    // A template name; null reads as "none" (an empty reference).
    void Template(std::string_view field, TemplateRef& out);
    // An array of three (alpha 1) or four numbers: [r, g, b, a].
    void ColorValue(std::string_view field, Color& out);
    void Strings(std::string_view field, std::vector<std::string>& out);
    void Templates(std::string_view field, std::vector<TemplateRef>& out);
    // An array of objects: readOne is called once per element, in order, with a
    // reader for that element. A missing field calls it never.
    void Records(std::string_view field, const std::function<void(AssetReader&)>& readOne);

    bool Has(std::string_view field) const;
    // Records an error of the hook's own (a value out of its allowed range).
    void Fail(std::string_view field, std::string_view problem);
    // Counts a field as read without reading it (e.g. the "type" field).
    void Skip(std::string_view field);
    // Warns once about every field of this object that no call asked for.
    void ReportUnknownFields();

    // False once any field of this object or of a nested record was wrong.
    bool Ok() const;
    const std::string& File() const;
    const nlohmann::json& Json() const { return object_; }

private:
    struct Status {
        std::string file;
        bool ok = true;
    };
    AssetReader(const nlohmann::json& object, std::shared_ptr<Status> status, std::string path);

    const nlohmann::json* Find(std::string_view field);
    std::string PathOf(std::string_view field) const;
    void WrongType(const std::string& path, std::string_view expected, const nlohmann::json& found);
    void OutOfRange(std::string_view field, double found, double lo, double hi, double kept);

    const nlohmann::json& object_;
    std::shared_ptr<Status> status_;
    std::string path_;  // "" at the top, "cars[2]" inside a record
    std::vector<std::string> seen_;
};

}  // namespace eng
