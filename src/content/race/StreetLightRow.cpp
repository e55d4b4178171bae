/*
 * Each late update derives a z for every live post from the main camera's z and writes only those
 * that changed.
 */
#include "content/race/StreetLightRow.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

float StreetLightRow::PostZ(int index, int count, float spacing, float behind, float cameraZ) {
    // A zero count would divide by zero below; the negated test also rejects a NaN spacing.
    if (count <= 0 || !(spacing > 0.f)) return 0.f;
    const double start = static_cast<double>(cameraZ) - behind;
    const long long first = static_cast<long long>(std::ceil(start / spacing));
    const long long n = count;
    // The second wrap is for negative differences: with 4 posts, spacing 40, behind 30 and camera
    // z 100, first is 2, so post 1 gets offset 3 and z 200.
    const long long offset = ((index - first) % n + n) % n;
    return static_cast<float>(static_cast<double>(first + offset) * spacing);
}

void StreetLightRow::Place(float cameraZ) {
    const int count = static_cast<int>(posts.size());
    for (int j = 0; j < count; ++j) {
        eng::Transform* post = posts[static_cast<size_t>(j)].get();
        if (!post) continue;
        eng::Vector3 p = post->position();
        const float z = PostZ(j, count, spacing, behind, cameraZ);
        if (p.z == z) continue;
        p.z = z;
        post->SetPosition(p);
    }
}

void StreetLightRow::LateUpdate() {
    if (const eng::Camera* camera = eng::Camera::main()) Place(camera->transform()->position().z);
}
