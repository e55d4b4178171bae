// Reads the dependency table of docs/dependencies.md and checks a source
// tree's include lines against it. Kept apart from the test so the rules can
// be tried on small made-up trees as well as on src/.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layout {

// A device library and where it may be included.
struct Library {
    std::string name;
    std::vector<std::string> prefixes;  // of the header path inside <...>
    std::set<std::string> folders;
};

struct Rules {
    // Folder (relative to src/) -> the folders it may include directly.
    std::map<std::string, std::set<std::string>> allowed;
    std::vector<Library> libraries;
    // Problems with the table itself: an engine folder naming a game folder,
    // a folder named without a row of its own, arrows that come back round.
    std::vector<std::string> errors;
};

struct SourceFile {
    std::string path;  // relative to src/, with '/'
    std::string text;
};

Rules ParseRules(std::string_view markdown);

// One message per forbidden include, "src/<file>:<line>: <from> -> <to> ...",
// in file order.
std::vector<std::string> Check(const Rules& rules, const std::vector<SourceFile>& files);

std::string ReadFile(const std::string& path);
// Every .h, .hpp, .cpp and .cc file under root, sorted by path.
std::vector<SourceFile> ReadTree(const std::string& root);

}  // namespace layout
