/*
 * Reads typed fields out of one JSON object and reports problems with the file name and the
 * field's full path. The getters look a field up through Find, which also notes the name as known;
 * a missing or unusable field leaves the caller's value as it was, so callers set defaults first.
 * Wrong types mark the whole file as failed but reading goes on, so one load can report several
 * mistakes. Records makes a nested reader per array element, sharing the same status.
 * ReportUnknownFields compares the object's keys with the noted names and therefore has to come
 * after the reads.
 */
#include "engine/assets/AssetReader.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace eng {
namespace {

// The words carry their article so they fit after "found" in WrongType's message.
const char* KindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: break;
    }
    return "an unsupported value";
}

// Whole numbers within int range; 3.0 counts as 3 because tools that write JSON
// do not always keep the distinction.
bool ToInt(const nlohmann::json& value, int& out) {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // In this library is_number_integer() is also true for unsigned values, so they are excluded
    // here and read as uint64 below; a value above the int64 range then cannot wrap round to a
    // negative one.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // NaN fails the first test, since it is unequal to itself, and infinities fail the range
        // tests, so the cast below only sees whole numbers that fit. 3.5 is refused, 3.0 gives 3.
        if (std::trunc(v) != v || v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

}  // namespace

// The reader for a whole file: it starts a new status that counts as good until a failure, and an
// empty path.
AssetReader::AssetReader(const nlohmann::json& object, std::string file)
    : AssetReader(object, std::make_shared<Status>(Status{std::move(file), true}), std::string()) {}

// The reader for a nested object. Sharing the status means a failure inside it also makes Ok()
// false for the outer reader.
AssetReader::AssetReader(const nlohmann::json& object, std::shared_ptr<Status> status, std::string path)
    : object_(object), status_(std::move(status)), path_(std::move(path)) {}

bool AssetReader::Ok() const { return status_->ok; }
const std::string& AssetReader::File() const { return status_->file; }

std::string AssetReader::PathOf(std::string_view field) const {
    if (path_.empty()) return std::string(field);
    return path_ + "." + std::string(field);
}

// Does not note the name as known; a field that is only tested with Has and never read still shows
// up as unknown.
bool AssetReader::Has(std::string_view field) const {
    return object_.is_object() && object_.find(field) != object_.end();
}

// The name is noted even when the field is absent. A field set to null counts as present, so most
// getters report it as a wrong type.
const nlohmann::json* AssetReader::Find(std::string_view field) {
    seen_.emplace_back(field);
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(field);
    return it == object_.end() ? nullptr : &*it;
}

// Accepts a field without reading it, which keeps ReportUnknownFields quiet about it.
void AssetReader::Skip(std::string_view field) { seen_.emplace_back(field); }

void AssetReader::Fail(std::string_view field, std::string_view problem) {
    status_->ok = false;
    Debug::LogError("Resource file " + status_->file + ": field '" + PathOf(field) + "' " +
                    std::string(problem));
}

// Takes a finished path rather than a field name, so that array elements such as networks[1] can
// be named too.
void AssetReader::WrongType(const std::string& path, std::string_view expected, const nlohmann::json& found) {
    status_->ok = false;
    Debug::LogError("Resource file " + status_->file + ": field '" + path + "' must be " +
                    std::string(expected) + ", found " + KindName(found));
}

void AssetReader::Int(std::string_view field, int& out) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    int parsed = 0;
    // The target is written only on success. A number that fails, such as 3.5 or 3000000000, gets
    // the message that mentions the range.
    if (ToInt(*v, parsed)) out = parsed;
    else if (v->is_number()) WrongType(PathOf(field), "an integer within int range", *v);
    else WrongType(PathOf(field), "an integer", *v);
}

void AssetReader::Float(std::string_view field, float& out) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    if (!v->is_number()) return WrongType(PathOf(field), "a number", *v);
    const double d = v->get<double>();
    // Tested before narrowing, because converting a double beyond float's range is undefined; 1e39
    // is refused here.
    if (std::fabs(d) > std::numeric_limits<float>::max()) {
        return WrongType(PathOf(field), "a number within float range", *v);
    }
    out = static_cast<float>(d);
}

// Logs an error but leaves the status alone: the file stays usable with the kept value.
void AssetReader::OutOfRange(std::string_view field, double found, double lo, double hi, double kept) {
    auto text = [](double v) {
        // Whole numbers are printed in full, as nine significant digits would turn 1234567890 into
        // 1.23456789e+09. The 1e15 limit keeps the cast within long long.
        if (std::trunc(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
        std::ostringstream s;
        // The classic locale keeps the decimal sign a point whatever the global locale is.
        s.imbue(std::locale::classic());
        s << std::setprecision(9) << v;
        return s.str();
    };
    Debug::LogError("Resource file " + status_->file + ": field '" + PathOf(field) + "' is " + text(found) +
                    ", outside " + text(lo) + " to " + text(hi) + "; using " + text(kept));
}

// False means only that a number lay outside lo..hi. A missing field and a wrong type both return
// true, the latter having marked the file as failed, so success has to be judged by Ok() as well.
bool AssetReader::IntInRange(std::string_view field, int& out, int lo, int hi) {
    const nlohmann::json* v = Find(field);
    if (!v) return true;
    if (!v->is_number()) {
        WrongType(PathOf(field), "an integer", *v);
        return true;
    }
    const double d = v->get<double>();
    if (std::isfinite(d) && std::trunc(d) != d) {
        WrongType(PathOf(field), "an integer", *v);
        return true;
    }
    // Written as a negated test so that NaN, for which both comparisons are false, lands here too.
    if (!(d >= lo && d <= hi)) {
        OutOfRange(field, d, lo, hi, out);
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

// Same return convention as IntInRange. The comparison is made in double, before rounding to
// float: with hi at 1, a value of 1.00000001 is rejected although it would round to 1.
bool AssetReader::FloatInRange(std::string_view field, float& out, float lo, float hi) {
    const nlohmann::json* v = Find(field);
    if (!v) return true;
    if (!v->is_number()) {
        WrongType(PathOf(field), "a number", *v);
        return true;
    }
    const double d = v->get<double>();
    if (!(d >= lo && d <= hi)) {
        OutOfRange(field, d, lo, hi, out);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

void AssetReader::Bool(std::string_view field, bool& out) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    if (!v->is_boolean()) return WrongType(PathOf(field), "a boolean", *v);
    out = v->get<bool>();
}

void AssetReader::String(std::string_view field, std::string& out) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    if (!v->is_string()) return WrongType(PathOf(field), "a string", *v);
    out = v->get<std::string>();
}

void AssetReader::Template(std::string_view field, TemplateRef& out) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    // Here null is a valid value that clears the reference, unlike a missing field, which keeps
    // it.
    if (v->is_null()) {
        out = TemplateRef();
        return;
    }
    if (!v->is_string()) return WrongType(PathOf(field), "a template name (string or null)", *v);
    out = TemplateRef(v->get<std::string>());
}

// Three numbers give an opaque colour, so [1, 0.5, 0] gets alpha 1. Components are not limited to
// 0..1.
void AssetReader::ColorValue(std::string_view field, Color& out) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    const bool shapeOk = v->is_array() && (v->size() == 3 || v->size() == 4) &&
                         std::all_of(v->begin(), v->end(), [](const nlohmann::json& c) { return c.is_number(); });
    if (!shapeOk) return WrongType(PathOf(field), "a colour [r, g, b] or [r, g, b, a] of numbers", *v);
    const auto c = [&](size_t i) { return static_cast<float>((*v)[i].get<double>()); };
    out = Color(c(0), c(1), c(2), v->size() == 4 ? c(3) : 1.f);
}

void AssetReader::Strings(std::string_view field, std::vector<std::string>& out) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    if (!v->is_array()) return WrongType(PathOf(field), "an array of strings", *v);
    // Collected aside and moved over only at the end, so a bad element leaves the caller's list
    // whole instead of half replaced. An empty array does replace it with an empty list.
    std::vector<std::string> items;
    for (size_t i = 0; i < v->size(); ++i) {
        const auto& e = (*v)[i];
        if (!e.is_string()) return WrongType(PathOf(field) + "[" + std::to_string(i) + "]", "a string", e);
        items.push_back(e.get<std::string>());
    }
    out = std::move(items);
}

void AssetReader::Templates(std::string_view field, std::vector<TemplateRef>& out) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    if (!v->is_array()) return WrongType(PathOf(field), "an array of template names", *v);
    std::vector<TemplateRef> items;
    for (size_t i = 0; i < v->size(); ++i) {
        const auto& e = (*v)[i];
        if (e.is_null()) {
            // A null element becomes an empty reference and keeps its place, so indices still
            // match the file.
            items.emplace_back();
        } else if (e.is_string()) {
            items.emplace_back(e.get<std::string>());
        } else {
            return WrongType(PathOf(field) + "[" + std::to_string(i) + "]", "a template name (string or null)", e);
        }
    }
    out = std::move(items);
}

// Calls readOne once per object, in file order. Elements that are not objects are skipped, so
// there may be fewer calls than elements. A nested problem is reported with a path like
// items[2].name.
void AssetReader::Records(std::string_view field, const std::function<void(AssetReader&)>& readOne) {
    const nlohmann::json* v = Find(field);
    if (!v) return;
    if (!v->is_array()) return WrongType(PathOf(field), "an array of objects", *v);
    for (size_t i = 0; i < v->size(); ++i) {
        const auto& e = (*v)[i];
        std::string path = PathOf(field) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            WrongType(path, "an object", e);
            continue;  // report every bad element in one load
        }
        AssetReader item(e, status_, std::move(path));
        readOne(item);
        // Only now has readOne noted the names it knows.
        item.ReportUnknownFields();
    }
}

// Unknown fields are warnings and do not fail the file.
void AssetReader::ReportUnknownFields() {
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end()) {
            Debug::LogWarning("Resource file " + status_->file + ": unknown field '" + PathOf(it.key()) +
                              "' was ignored");
            seen_.push_back(it.key());  // once per field
        }
    }
}

}  // namespace eng
