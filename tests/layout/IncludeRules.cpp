/*
 * Turns the markdown tables of allowed includes into a rule set and holds include lines against
 * it. ParseRules splits the table rows into folder and library rules and collects faults of the
 * table itself in `errors` instead of throwing. Check works purely on the rules and file texts it
 * is handed and returns its findings as messages; it does not look at `errors`, so the caller has
 * to. Disk access sits in ReadFile and ReadTree, whose result feeds Check.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace layout {

namespace {

// Carriage return counts as blank here because getline splits on newline alone; in a CRLF document
// it would otherwise hide the closing bar from Cells.
std::string Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// The cells of a table row, without the outer bars.
std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> cells;
    std::string row = Trim(line);
    // Prose between the tables does not start with a bar and gives no cells, which ParseRules
    // passes over.
    if (row.size() < 2 || row.front() != '|') return cells;
    row = row.substr(1);
    if (!row.empty() && row.back() == '|') row.pop_back();
    std::stringstream in(row);
    std::string cell;
    while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
    return cells;
}

// The `quoted` names of a cell.
std::vector<std::string> Names(const std::string& cell) {
    std::vector<std::string> names;
    size_t pos = 0;
    // Backticks are taken in pairs and text outside them is ignored, so a cell holding just a dash
    // gives an empty list. An opening backtick without a partner ends the scan.
    while ((pos = cell.find('`', pos)) != std::string::npos) {
        const size_t end = cell.find('`', pos + 1);
        if (end == std::string::npos) break;
        names.push_back(cell.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return names;
}

// The slash in the prefix keeps a folder such as `engineering` from counting as part of the
// engine.
bool IsEngine(const std::string& folder) { return folder == "engine" || folder.rfind("engine/", 0) == 0; }

// "race/hud/Hud.cpp" gives "race/hud"; a file directly under the root gives an empty string.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsHeader(const std::string& path) { return path.ends_with(".h") || path.ends_with(".hpp"); }

// Depth-first walk over the direct arrows. `path` holds the chain from the starting folder to the
// current one, so that a loop can be printed when an arrow leads back into it.
void FindCycles(const Rules& rules, std::vector<std::string>& errors) {
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        path.push_back(f);
        auto row = rules.allowed.find(f);
        if (row != rules.allowed.end()) {
            for (const std::string& to : row->second) {
                // Only a folder still on the path closes a loop. One already done was merely
                // reached by a second route, which is allowed.
                if (state[to] == 1) {
                    std::string loop;
                    // The message starts at the folder the arrow returns to, not at the start of
                    // the walk: with path a, b, c and an arrow from c to b it reads "b -> c -> b".
                    auto start = std::find(path.begin(), path.end(), to);
                    for (auto it = start; it != path.end(); ++it) loop += *it + " -> ";
                    errors.push_back("cycle: " + loop + to);
                } else if (state[to] == 0) {
                    visit(to);
                }
            }
        }
        path.pop_back();
        state[f] = 2;
    };
    // One start would not do, since parts of the table may have no arrows between them.
    for (const auto& [folder, _] : rules.allowed) {
        if (state[folder] == 0) visit(folder);
    }
}

}  // namespace

// The tables are told apart by their column count alone: two cells make a folder row, three a
// library row.
Rules ParseRules(std::string_view markdown) {
    Rules rules;
    std::stringstream in{std::string(markdown)};
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() == 2) {
            const std::vector<std::string> folder = Names(cells[0]);
            if (folder.size() != 1) continue;  // the heading and the rule under it
            std::vector<std::string> to = Names(cells[1]);
            // This test must come before the insertion below, which creates the entry. A repeated
            // row is reported and its targets are merged with the earlier ones.
            if (rules.allowed.count(folder[0])) rules.errors.push_back("two rows for " + folder[0]);
            // Indexing creates the entry even when no target is named, so a folder with a dash
            // still has a row and counts as known in Check.
            rules.allowed[folder[0]].insert(to.begin(), to.end());
        } else if (cells.size() == 3) {
            // The heading and the rule under it have no backticked folder, which is how they are
            // skipped. The library name in the first cell is taken as plain text.
            const std::vector<std::string> folders = Names(cells[2]);
            if (folders.empty()) continue;
            rules.libraries.push_back({cells[0], Names(cells[1]), {folders.begin(), folders.end()}});
        }
    }
    // Waits until all rows are read, because a row may name a folder whose own row comes further
    // down.
    for (const auto& [folder, to] : rules.allowed) {
        for (const std::string& t : to) {
            if (!rules.allowed.count(t)) rules.errors.push_back(folder + " names " + t + ", which has no row");
            if (IsEngine(folder) && !IsEngine(t)) {
                rules.errors.push_back(folder + " is part of the engine and may not include " + t);
            }
            if (t == folder) rules.errors.push_back(folder + " names itself");
        }
    }
    FindCycles(rules, rules.errors);
    return rules;
}

// Works in two passes over the files: the first finds headers that include a device library, the
// second checks each include line. Messages follow the order of `files`.
std::vector<std::string> Check(const Rules& rules, const std::vector<SourceFile>& files) {
    // Everything a folder may reach: its own row, and the rows of those.
    std::map<std::string, std::set<std::string>> reach;
    // Results are kept in `reach` and handed out by reference, which stays valid because inserting
    // into a std::map does not move its other elements.
    std::function<const std::set<std::string>&(const std::string&)> reachOf =
        [&](const std::string& folder) -> const std::set<std::string>& {
        auto found = reach.find(folder);
        if (found != reach.end()) return found->second;
        std::set<std::string>& out = reach[folder];  // empty while visiting: a cycle stops here
        auto row = rules.allowed.find(folder);
        if (row == rules.allowed.end()) return out;
        // Gathered apart from the placeholder in `reach`: for a folder that names itself,
        // `further` is that placeholder, and a set must not be inserted into itself.
        std::set<std::string> all;
        for (const std::string& to : row->second) {
            all.insert(to);
            // With race/hud -> race -> engine/render -> engine/core, race/hud ends up with the
            // other three.
            const std::set<std::string>& further = reachOf(to);
            all.insert(further.begin(), further.end());
        }
        reach[folder] = std::move(all);
        return reach[folder];
    };

    // The pattern contains a parenthesis followed by a quote, which would end a plain raw string,
    // hence the `re` delimiter. Blanks around the # are accepted.
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex angled(R"(^\s*#\s*include\s*<([^>]+)>)");

    std::set<std::string> paths;
    for (const SourceFile& f : files) paths.insert(f.path);

    // Headers that bring in a device library, and which one.
    std::map<std::string, std::string> deviceHeaders;
    // Needs its own pass, since a file may include a header that comes later in the list. Only a
    // header's own angled includes count, not what it pulls in through others.
    for (const SourceFile& f : files) {
        if (!IsHeader(f.path)) continue;
        std::stringstream in(f.text);
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, angled)) continue;
            for (const Library& lib : rules.libraries) {
                for (const std::string& p : lib.prefixes) {
                    // emplace keeps the first match, so a header using two libraries is reported
                    // under one name.
                    if (m[1].str().rfind(p, 0) == 0) deviceHeaders.emplace(f.path, lib.name);
                }
            }
        }
    }

    std::vector<std::string> problems;
    std::set<std::string> unknownFolders;
    for (const SourceFile& f : files) {
        const std::string from = FolderOf(f.path);
        const bool known = rules.allowed.count(from) > 0;
        // insert tells whether the folder is new, so a missing row is reported once and not for
        // each file in it.
        if (!known && unknownFolders.insert(from).second) {
            problems.push_back("src/" + from +
                               "/ has no row in docs/dependencies.md: add one naming what it may include");
        }
        std::stringstream in(f.text);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string where = "src/" + f.path + ":" + std::to_string(number) + ": ";
            std::smatch m;
            if (std::regex_search(line, m, quoted)) {
                const std::string target = m[1].str();
                std::string resolved;
                // The path from the root is tried first, then the including folder: "Local.h" in
                // race/hud/Hud.cpp becomes race/hud/Local.h. Paths are compared as text, so one
                // with ".." is reported as not found.
                if (paths.count(target)) {
                    resolved = target;
                } else if (const std::string local = from.empty() ? target : from + "/" + target; paths.count(local)) {
                    resolved = local;
                } else {
                    problems.push_back(where + "\"" + target + "\" not found under src/");
                    continue;
                }
                const std::string to = FolderOf(resolved);
                if (to == from) continue;
                // Files of a folder without a row skip this check, as the missing row is already
                // reported; the other checks still apply to them.
                if (known && !reachOf(from).count(to)) {
                    problems.push_back(where + from + " -> " + to + " is not an allowed arrow (#include \"" + target +
                                       "\"); see docs/dependencies.md");
                }
                // Independent of the arrow check, so one include can give two messages, and an
                // allowed arrow does not open up a device header.
                if (auto device = deviceHeaders.find(resolved); device != deviceHeaders.end()) {
                    problems.push_back(where + resolved + " includes " + device->second + " and is private to src/" +
                                       to + "/");
                }
            } else if (std::regex_search(line, m, angled)) {
                for (const Library& lib : rules.libraries) {
                    // Gives one message per library however many prefixes match. Folders are
                    // matched exactly, so a sub-folder needs its own mention, and headers of
                    // unlisted libraries pass.
                    const bool matches = std::any_of(lib.prefixes.begin(), lib.prefixes.end(),
                                                     [&](const std::string& p) { return m[1].str().rfind(p, 0) == 0; });
                    if (matches && !lib.folders.count(from)) {
                        problems.push_back(where + from + " -> " + lib.name + " (<" + m[1].str() +
                                           ">) is not allowed; see docs/dependencies.md");
                    }
                }
            }
        }
    }
    return problems;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    // An empty file makes this insertion set the fail bit on `text`, but str() still returns an
    // empty string.
    text << in.rdbuf();
    return text.str();
}

std::vector<SourceFile> ReadTree(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<SourceFile> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc") continue;
        // generic_string writes '/' on all platforms, which FolderOf and the path lookups in Check
        // depend on.
        files.push_back({fs::relative(e.path(), root).generic_string(), ReadFile(e.path().string())});
    }
    // Directory iteration has no fixed order; sorting keeps the messages the same from run to run.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

}  // namespace layout
