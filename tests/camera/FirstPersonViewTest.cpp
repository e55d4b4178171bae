// The gameplay camera's first-person view in a real race, headless: the
// bike is ridden up past 130 km/h on the throttle, and every drawn frame is
// checked where the drawing happens (a module after LateUpdate): the camera
// sits at the hood anchor as it is drawn, not where the anchor was a frame
// or a physics step earlier, and no ray of the view meets anything of the
// rider or the bike that the camera draws close in front of it.
#include <gtest/gtest.h>

#include "CleanRuntime.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/Veloq_CarCamera.h"
#include "content/race/RaceScenes.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeModule.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "profile/PrefKeys.h"
#include "vehicle/Drivo_HoodCamera.h"
#include "vehicle/Drivo_MobileButtons.h"

namespace {

// How far ahead of the eyes a part of the player's own bike would block the
// road; anything drawn nearer than this inside the view counts.
constexpr float kBlockingDepth = 1.5f;

// Looks at each frame as it is about to be drawn.
class DrawnFrameProbe : public eng::RuntimeModule {
public:
    Veloq_CarCamera* camera = nullptr;
    int framesChecked = 0;
    float worstOffset = 0.f;   // camera to anchor, metres
    float offsetSpeed = 0.f;   // km/h at the worst offset
    int blockedRays = 0;       // view rays that meet the own bike close in front
    std::string blocker;
    float topSpeed = 0.f;

    void Draw() override {
        // The frame in which the toggle takes effect is still placed by the
        // view it leaves; from the next one on the first-person view rules.
        const bool firstPerson = camera && camera->cameraMode == Veloq_CarCamera::CameraMode::FPS;
        const bool settled = firstPerson && wasFirstPerson_;
        wasFirstPerson_ = firstPerson;
        if (!settled || camera->gameover) return;
        if (eng::Time::timeSinceLevelLoad() < Veloq_CarCamera::IntroSeconds) return;
        Drivo_HoodCamera* anchor = camera->hoodAnchor.get();
        eng::Rigidbody* body = camera->playerBody.get();
        eng::Camera* cam = camera->GetComponent<eng::Camera>();
        if (!anchor || !body || !cam) return;
        ++framesChecked;
        const float speed = body->velocity().magnitude() * 3.6f;
        topSpeed = std::max(topSpeed, speed);
        const float offset = eng::Vector3::Distance(camera->transform()->position(), anchor->transform()->position());
        if (offset > worstOffset) {
            worstOffset = offset;
            offsetSpeed = speed;
        }
        if (framesChecked % 5 == 1) CountBlockedRays(*cam, *body);
    }

private:
    // Rays from the eyes through a grid over the view; a ray blocked counts
    // when it meets a triangle of the player's own drawn meshes between the
    // near plane and kBlockingDepth.
    void CountBlockedRays(const eng::Camera& cam, const eng::Rigidbody& body) {
        struct Triangle {
            eng::Vector3 a, b, c;
            std::string owner;
        };
        std::vector<Triangle> own;
        for (eng::MeshRenderer* r : body.GetComponentsInChildren<eng::MeshRenderer>()) {
            eng::Mesh* mesh = r->mesh();
            if (!r->enabled() || !mesh || (cam.cullingMask & (1 << r->gameObject()->layer())) == 0) continue;
            const eng::Matrix4x4& toWorld = r->transform()->localToWorldMatrix();
            for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
                own.push_back({toWorld.MultiplyPoint3x4(mesh->vertices[mesh->triangles[i]]),
                               toWorld.MultiplyPoint3x4(mesh->vertices[mesh->triangles[i + 1]]),
                               toWorld.MultiplyPoint3x4(mesh->vertices[mesh->triangles[i + 2]]), r->gameObject()->name()});
            }
        }
        const eng::Vector3 eye = cam.transform()->position();
        const eng::Vector3 forward = cam.transform()->forward();
        constexpr int kColumns = 32, kRows = 18;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const eng::Vector3 through = cam.ViewportToWorldPoint(
                    {(column + 0.5f) / kColumns, (row + 0.5f) / kRows, 1.f});
                const eng::Vector3 dir = (through - eye).normalized();
                for (const Triangle& t : own) {
                    const float d = HitDistance(eye, dir, t.a, t.b, t.c);
                    const float depth = d * eng::Vector3::Dot(dir, forward);
                    if (d > 0.f && depth >= cam.nearClipPlane && depth <= kBlockingDepth) {
                        ++blockedRays;
                        blocker = t.owner;
                        break;
                    }
                }
            }
        }
    }

    // Distance along the ray to the triangle, or -1 when it misses.
    static float HitDistance(const eng::Vector3& from, const eng::Vector3& dir, const eng::Vector3& a,
                             const eng::Vector3& b, const eng::Vector3& c) {
        const eng::Vector3 e1 = b - a, e2 = c - a;
        const eng::Vector3 p = eng::Vector3::Cross(dir, e2);
        const float det = eng::Vector3::Dot(e1, p);
        if (std::abs(det) < 1e-9f) return -1.f;
        const eng::Vector3 s = from - a;
        const float u = eng::Vector3::Dot(s, p) / det;
        if (u < 0.f || u > 1.f) return -1.f;
        const eng::Vector3 q = eng::Vector3::Cross(s, e1);
        const float v = eng::Vector3::Dot(dir, q) / det;
        if (v < 0.f || u + v > 1.f) return -1.f;
        return eng::Vector3::Dot(e2, q) / det;
    }

    bool wasFirstPerson_ = false;
};

// By catalog index: the stock bike without a windscreen, and the three
// with one (Falcon, Phantom, Comet).
class FirstPersonViewTest : public RuntimeTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstPersonViewTest, AtSpeedTheViewSitsAtTheDrawnEyesAndNothingOfTheBikeBlocksIt) {
    eng::Random::InitState(7);
    eng::Prefs::SetInt(PrefKeys::RaceCamera, PrefKeys::RaceCameraGameplay);
    eng::Prefs::SetInt(PrefKeys::SelectedPlayerCarIndex, GetParam());
    race_content::RegisterRaceScenes();
    eng::SceneManager::LoadScene(2);
    eng::HeadlessDriver driver;
    driver.StepFrames(1);
    auto* camera = eng::FindObjectOfType<Veloq_CarCamera>();
    ASSERT_NE(camera, nullptr);
    auto* cam = camera->GetComponent<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    const int thirdPersonMask = cam->cullingMask;
    camera->ChangeCamera();

    DrawnFrameProbe probe;
    probe.camera = camera;
    eng::Runtime::Get().AddModule(&probe);
    const bool fast = driver.RunUntil(
        [&] {
            Drivo_MobileButtons::mobileInputs.throttleInput = 1.f;
            return probe.topSpeed >= 130.f || camera->gameover;
        },
        1500);
    eng::Runtime::Get().RemoveModule(&probe);

    ASSERT_TRUE(fast && !camera->gameover) << "the bike reached " << probe.topSpeed << " km/h";
    ASSERT_TRUE(camera->hoodAnchor);
    EXPECT_GT(probe.framesChecked, 200);
    // 130 km/h is 0.6 m a frame: a view placed from an earlier pose is far off.
    EXPECT_LT(probe.worstOffset, 0.01f) << "at " << probe.offsetSpeed << " km/h";
    EXPECT_EQ(probe.blockedRays, 0) << "last seen on " << probe.blocker;

    // Back in the third-person view the helmet and the windscreen are drawn again.
    camera->ChangeCamera();
    driver.StepFrames(2);
    EXPECT_EQ(camera->cameraMode, Veloq_CarCamera::CameraMode::TPS);
    EXPECT_EQ(cam->cullingMask, thirdPersonMask);
}

INSTANTIATE_TEST_SUITE_P(Bikes, FirstPersonViewTest, ::testing::Values(0, 2, 6, 7));

}  // namespace
