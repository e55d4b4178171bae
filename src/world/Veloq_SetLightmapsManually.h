// Copies baked-lighting assignment from an object onto a copy of it: each
// renderer of the target takes the lightmap index and lightmap UV
// scale-offset of the renderer at the same place in the reference's
// hierarchy. Copies made at run time thus light like their templates.
#pragma once

namespace eng {
class GameObject;
}

class Veloq_SetLightmapsManually {
public:
    // Renderers are paired by hierarchy order (inactive parts included). When
    // the two trees hold different numbers of renderers only the common
    // leading ones are paired and a warning is logged; a missing object does
    // nothing.
    static void AlignLightmaps(const eng::GameObject* reference, eng::GameObject* target);
};
