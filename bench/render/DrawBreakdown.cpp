/*
 * Walks the live mesh renderers, keeps those marked visible and enabled, and adds the draws and
 * triangles of each to nested tallies by object kind and part. Each renderer is placed by its
 * chain of parent transforms, whose names are folded so that numbered or sided copies share a row.
 * Visibility is the state left by drawing, so the tally has to be taken after a frame and before
 * the scene changes. Printing reads only the stored tallies.
 */
#include "DrawBreakdown.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <ostream>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace bench_render {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "Wheel 3" -> "Wheel", "Brake Light L" -> "Brake Light", "Road_City_60(Clone)" -> "Road_City_".
std::string Fold(std::string name) {
    // Clone marks go first, wherever they stand, so that digits before one become the tail the
    // loop below can strip.
    for (const char* noise : {"(Clone)"}) {
        for (size_t at = name.find(noise); at != std::string::npos; at = name.find(noise)) name.erase(at, std::string(noise).size());
    }
    bool changed = true;
    // Removing a side can expose another number, hence the repeat: "Light 2 Left 1" becomes "Light
    // 2 Left", then "Light 2", and the next round leaves "Light". A name made only of digits,
    // spaces and underscores ends up empty.
    while (changed && !name.empty()) {
        changed = false;
        while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == ' ' ||
                                 name.back() == '_')) {
            name.pop_back();
            changed = true;
        }
        for (const char* side : {" Left", " Right", " L", " R", " Front", " Rear"}) {
            if (EndsWith(name, side)) {
                name.erase(name.size() - std::string(side).size());
                changed = true;
            }
        }
    }
    return name.empty() ? "(unnamed)" : name;
}

// Adds to triangles without clearing it, so the caller starts it at zero. Material slots beyond
// the last sub-mesh draw that sub-mesh again: 2 sub-meshes with 3 materials give 3 draws, the
// third repeating sub-mesh 1.
int DrawsOf(const eng::MeshRenderer& r, const eng::Mesh& mesh, long long& triangles) {
    const int subMeshes = mesh.subMeshCount();
    const int draws = std::max(subMeshes, r.materialCount());
    int made = 0;
    for (int i = 0; i < draws; ++i) {
        const size_t tris = mesh.SubMeshTriangleCount(std::min(i, subMeshes - 1));
        if (tris == 0) continue;
        ++made;
        triangles += static_cast<long long>(tris);
    }
    return made;
}

}  // namespace

DrawBreakdown DrawBreakdown::OfLastFrame() {
    DrawBreakdown out;
    std::set<const eng::Transform*> roots;
    for (eng::MeshRenderer* r : eng::FindObjectsOfType<eng::MeshRenderer>(false)) {
        if (!r->isVisible() || !r->enabled()) continue;
        const eng::Mesh* mesh = r->mesh();
        if (!mesh) continue;
        // The chain from the top-level object down to the renderer's.
        std::vector<const eng::Transform*> chain;
        for (const eng::Transform* t = r->transform(); t; t = t->parent()) chain.push_back(t);
        if (chain.empty()) continue;
        std::reverse(chain.begin(), chain.end());
        const eng::GameObject* topObject = chain.front()->gameObject();
        const std::string top = topObject ? topObject->name() : std::string();
        std::string kind = Fold(top);
        size_t partDepth = 1;
        if (top == "All Roads") {
            // All Roads / piece / part
            kind = "Road pieces";
            partDepth = 2;
        }
        // The clamp covers renderers sitting above the part level: one on a road piece itself has
        // a chain of 2, so depth 2 becomes 1 and the piece's own name is the part.
        const eng::Transform* partOwner = chain[std::min(partDepth, chain.size() - 1)];
        const eng::GameObject* partObject = partOwner->gameObject();
        std::string part = partObject ? Fold(partObject->name()) : "(none)";
        if (partOwner == chain.front() && chain.size() == 1) part = "(root)";
        // A road piece counts as an object of its own, like a car.
        roots.insert(chain[std::min(partDepth - 1, chain.size() - 1)]);

        long long tris = 0;
        const int draws = DrawsOf(*r, *mesh, tris);
        // One renderer feeds all three rows, so parts sum to their kind and kinds to the total,
        // and every kind has the parts entry that Print looks up with at().
        for (Row* row : {&out.parts[kind][part], &out.kinds[kind], &out.total}) {
            ++row->renderers;
            row->draws += draws;
            row->triangles += tris;
        }
    }
    out.objects = static_cast<int>(roots.size());
    return out;
}

void DrawBreakdown::Print(std::ostream& out) const {
    out << "Draw calls by object kind (main camera pass; " << objects << " objects, " << total.renderers
        << " renderers, " << total.draws << " draws, " << total.triangles << " triangles)\n";
    // The map is ordered by name, so its rows are copied out to be sorted by draws, costliest
    // first; parts stay in name order.
    std::vector<std::pair<std::string, Row>> sorted(kinds.begin(), kinds.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.draws > b.second.draws; });
    for (const auto& [kind, row] : sorted) {
        out << "  " << std::left << std::setw(34) << kind << std::right << std::setw(5) << row.draws << " draws"
            << std::setw(8) << row.triangles << " tris\n";
        for (const auto& [part, p] : parts.at(kind)) {
            out << "      " << std::left << std::setw(30) << part << std::right << std::setw(5) << p.draws
                << std::setw(8) << p.triangles << "\n";
        }
    }
}

}  // namespace bench_render
