/*
 * Turns resource names into files below the asset root and reads them as typed JSON. Read passes a
 * name through FilePath, which checks it and joins it to AssetRoot, then loads the text, parses
 * it, compares its "type" field and hands an AssetReader to the caller's build hook; the first
 * step that fails logs the reason and returns false. The override root and its revision counter
 * are kept between calls, while the root itself is worked out afresh for each name.
 */
#include "engine/assets/Resources.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

#ifndef VELOQ_SOURCE_ASSET_DIR
#define VELOQ_SOURCE_ASSET_DIR "assets"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

struct RootState {
    std::mutex mutex;
    std::string overrideRoot;
    // Atomic so that rootRevision can read it without the mutex, which guards overrideRoot.
    std::atomic<uint64_t> revision{0};
};

// Built on the first call, so static initialisers in other source files can use it whatever the
// start-up order.
RootState& Root() {
    static RootState state;
    return state;
}

// Empty when the link cannot be read, as on systems without /proc; AssetRoot then skips both
// folders located from the executable.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// nlohmann reports the 1-based byte index of the character it choked on;
// editors want a line and a column.
struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};

TextPosition PositionOf(const std::string& text, size_t byte) {
    const size_t index = std::min(byte == 0 ? 0 : byte - 1, text.size());
    TextPosition pos;
    size_t lineStart = 0;
    for (size_t i = 0; i < index; ++i) {
        if (text[i] == '\n') {
            ++pos.line;
            lineStart = i + 1;
        }
    }
    pos.column = index - lineStart + 1;
    return pos;
}

// The library's message repeats its own position; keep only the description.
std::string ParseReason(const char* what) {
    std::string message(what);
    const size_t column = message.find("column ");
    const size_t colon = column == std::string::npos ? std::string::npos : message.find(": ", column);
    if (colon != std::string::npos) return message.substr(colon + 2);
    return message;
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on buffer, not on in, so it counts as read and the parser
    // rejects it.
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

}  // namespace

void Resources::SetAssetRoot(std::string path) {
    RootState& s = Root();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.overrideRoot = std::move(path);
    // Goes up even when the path is unchanged, so a LoadedAsset loads again on its next Get.
    s.revision.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Resources::rootRevision() { return Root().revision.load(std::memory_order_relaxed); }

std::string Resources::AssetRoot() {
    {
        RootState& s = Root();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.overrideRoot.empty()) return s.overrideRoot;
    }
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("VELOQ_ASSET_DIR"); env && *env) return env;
    const fs::path exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        std::error_code ec;
        for (const fs::path& candidate : {exeDir / ".." / "share" / "veloq" / "assets", exeDir / "assets"}) {
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
        }
    }
    return VELOQ_SOURCE_ASSET_DIR;
}

std::optional<fs::path> Resources::FilePath(std::string_view name) {
    auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
        Debug::LogError("Resource name " + Quoted(name) + " refused: " + std::string(why));
        return std::nullopt;
    };
    if (name.empty()) return refuse("the name is empty");
    if (name.find('\0') != std::string_view::npos) return refuse("the name contains a NUL character");
    // Joining an absolute path with operator/ would discard the root, so such names must stop
    // here.
    if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':')) {
        return refuse("names are relative to the asset folder");
    }
    // Backslashes are folder separators too, so "a\..\b" cannot slip past the check.
    std::string relative(name);
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    size_t start = 0;
    // The <= lets the loop see an empty last part: for "a/" start reaches 2, the size, and the
    // name is refused.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string_view part(relative.data() + start, end - start);
        if (part.empty()) return refuse("the name has an empty folder component");
        if (part == "..") return refuse("'..' may not appear in a resource name");
        start = end + 1;
    }
    // The suffix is appended as text, so a dot in the name survives: "v1.2" becomes "v1.2.json".
    return fs::path(AssetRoot()) / (relative + ".json");
}

bool Resources::Exists(std::string_view name) {
    // FilePath logs refused names: a refused name is a caller's bug either way.
    const auto path = FilePath(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool Resources::Read(std::string_view name, std::string_view expectedType, const Builder& build) {
    const auto path = FilePath(name);
    if (!path) return false;
    const std::string file = path->string();

    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        Debug::LogError("Resource " + Quoted(name) + " not found: there is no file " + file);
        return false;
    }
    std::string text;
    if (!ReadWholeFile(*path, text)) {
        Debug::LogError("Resource " + Quoted(name) + " could not be read from " + file);
        return false;
    }

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        const TextPosition pos = PositionOf(text, e.byte);
        Debug::LogError("Malformed resource file " + file + " at line " + std::to_string(pos.line) + ", column " +
                        std::to_string(pos.column) + ": " + ParseReason(e.what()));
        return false;
    } catch (const nlohmann::json::exception& e) {
        Debug::LogError("Malformed resource file " + file + ": " + e.what());
        return false;
    }

    if (!doc.is_object()) {
        Debug::LogError("Mistyped resource " + Quoted(name) + " (" + file +
                        "): a data asset file must hold a JSON object");
        return false;
    }
    const auto type = doc.find("type");
    if (type == doc.end() || !type->is_string()) {
        Debug::LogError("Mistyped resource " + Quoted(name) + " (" + file +
                        "): it has no \"type\" string naming its class");
        return false;
    }
    const std::string typeName = type->get<std::string>();
    if (!expectedType.empty() && typeName != expectedType) {
        Debug::LogError("Mistyped resource " + Quoted(name) + " (" + file + "): its type is " + Quoted(typeName) +
                        ", expected " + Quoted(expectedType));
        return false;
    }

    // The reader holds a reference to doc, so doc must outlive it.
    AssetReader reader(doc, file);
    // Already checked above; without this, ReportUnknownFields would warn about "type" in each
    // file.
    reader.Skip("type");
    bool built = false;
    try {
        built = build(reader);
    } catch (const std::exception& e) {
        // A hook that throws must not take the caller's frame down with it.
        Debug::LogError("Resource " + Quoted(name) + " (" + file + ") failed to build: " + e.what());
        return false;
    }
    // Tested before built, so a mistyped field refuses the asset even when the hook returned true.
    if (!reader.Ok()) {
        Debug::LogError("Resource " + Quoted(name) + " (" + file + ") was not loaded: some fields are invalid");
        return false;
    }
    if (!built) {
        Debug::LogError("Resource " + Quoted(name) + " (" + file + ") was not loaded");
        return false;
    }
    reader.ReportUnknownFields();
    return true;
}

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"asset root", [] { Resources::SetAssetRoot(""); }};
}  // namespace

}  // namespace eng
