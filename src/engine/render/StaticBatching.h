// Static batching: merges the meshes of the static parts under one object
// into one mesh per material, so a building block of many parts costs one
// draw call per material instead of one per part.
//
// Combine(root) looks at the mesh renderers of root's descendants (not of
// root itself) and merges those that
//  - are enabled, on objects whose own active flag is on (up to root), with
//    a mesh that is valid and has triangles, and no baked lightmap (a merged
//    mesh cannot keep each part's lightmap placement);
//  - are static: neither their object nor any object between it and root
//    carries a behaviour (game code may move, toggle or recolour what it
//    sits on), except those options.staticBehaviour accepts (colliders,
//    say). Lights and other engine behaviours count as behaviours;
//  - are not in, or under, an object of options.keepSeparate (parts that
//    code reaches by reference: wheels a car spins, a lens it lights).
// Parts are grouped by material (by identity: two equal materials are two
// groups), layer, shadow casting, shadow receiving and sorting order; each
// draw of a renderer (sub-mesh and material slot, as the backends count
// them) goes to the group of its material. A group with a single draw is
// left as it is, and so is every renderer with a draw in such a group, so
// merging never adds a draw.
//
// Each group becomes a new child of root named "Static Batch (<material>)"
// at root's origin, on the group's layer, holding the merged mesh in root's
// local space (positions, normals, uvs and colours of the parts; a part
// without vertex colours counts as white, a mirrored part has its winding
// turned so it still faces outwards). A group of more than 65535 vertices
// is split into several batches so each keeps 16-bit indices. The merged
// renderers are disabled, not removed: their objects, colliders, meshes and
// bounds stay for code that measures or inspects them, and enabling one
// again would draw it twice.
//
// The merged mesh moves with root: an object recycled or shifted by moving
// its root (a pooled road piece, a car) keeps its batches right, and the
// world bend, applied in world space in the vertex stage, bends them like
// the parts. What is merged is fixed at the call: moving a merged part
// afterwards does not move its copy in the batch.
#pragma once

#include <functional>
#include <vector>

namespace eng {

class Component;
class GameObject;
class MeshRenderer;

class StaticBatching {
public:
    struct Options {
        // Objects whose whole subtree stays as it is.
        std::vector<const GameObject*> keepSeparate;
        // Behaviours that leave their object's placement and look alone;
        // unset: every behaviour makes its object non-static.
        std::function<bool(const Component&)> staticBehaviour;
    };

    struct Result {
        int batches = 0;           // batch objects made
        int mergedRenderers = 0;   // renderers disabled because a batch draws them
        int drawsBefore = 0;       // draws of the merged renderers
    };

    static Result Combine(GameObject* root);
    static Result Combine(GameObject* root, const Options& options);
};

}  // namespace eng
