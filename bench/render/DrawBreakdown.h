// Where a frame's draw calls come from: the mesh renderers the last drawn
// frame showed (Renderer::isVisible), grouped by the kind of top-level
// object they belong to (road pieces, traffic cars, the bike, ...) and by
// the part inside it, each weighted by the draws a backend makes for it
// (one per non-empty sub-mesh and material slot, as NullRenderer counts).
// Names are folded so that "Wheel 3" and "Wheel 0", or the five copies of
// a road piece, land in one row.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

namespace bench_render {

struct DrawBreakdown {
    struct Row {
        int renderers = 0;
        int draws = 0;
        long long triangles = 0;
    };
    // By kind, then by part within it.
    std::map<std::string, std::map<std::string, Row>> parts;
    std::map<std::string, Row> kinds;
    Row total;
    int objects = 0;  // distinct top-level objects with something drawn

    // The renderers the last frame drew.
    static DrawBreakdown OfLastFrame();
    void Print(std::ostream& out) const;
};

}  // namespace bench_render
