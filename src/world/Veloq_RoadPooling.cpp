/*
 * Builds a ring of road copies once and then keeps it ahead of the camera by moving pieces. Start
 * filters the templates, measures them and only then creates the copies, because lengths and
 * copies are matched to templates purely by index. Update walks the pool in that same order,
 * stepping roadTypeIndex along to find each piece's length. Building and recycling both draw new
 * bend values, which go to one shared controller and so affect the whole road at once.
 */
#include "world/Veloq_RoadPooling.h"

#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldBendController.h"
#include "world/Veloq_SetLightmapsManually.h"

namespace {
// What Instance() returns: the first one awake, or the one it found.
eng::Ref<Veloq_RoadPooling> instance_;
const eng::ResetRegistration kResetInstance{"Veloq_RoadPooling instance", [] { instance_.reset(); }};
}  // namespace

namespace {
constexpr const char* kNoBendController = "未找到WarpfieldController组件，请确保场景中存在该组件";
}  // namespace

Veloq_RoadPooling::Veloq_RoadPooling() {
    // Time-dependent seed: every race bends differently.
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Mixing in the object's address gives two pools constructed at the same clock tick different
    // seeds.
    bendRandom_.seed(static_cast<uint64_t>(now) ^ reinterpret_cast<uintptr_t>(this));
}

Veloq_RoadPooling::~Veloq_RoadPooling() = default;

Veloq_RoadPooling* Veloq_RoadPooling::Instance() {
    if (!instance_) instance_ = eng::FindObjectOfType<Veloq_RoadPooling>();
    return instance_.get();
}

void Veloq_RoadPooling::Awake() {
    if (!instance_) instance_ = this;
}

void Veloq_RoadPooling::OnDestroy() {
    // Destroying a second pool must not unregister the one that Instance() hands out.
    if (instance_.get() == this) instance_.reset();
}

void Veloq_RoadPooling::Start() {
    if (setUpDone_) return;
    // Set before the checks below, so a start that fails for lack of a controller or a valid
    // length is not tried again.
    setUpDone_ = true;

    if (!bendController) bendController = eng::WorldBendController::Instance();
    if (!bendController) bendController = eng::FindObjectOfType<eng::WorldBendController>(true);
    if (!bendController) {
        eng::Debug::LogError(kNoBendController);
        return;
    }

    // Filtering has to come before measuring: roadLengths is indexed by position in roadObjects,
    // so removing an entry later would pair pieces with the wrong lengths.
    DropUnusableTemplates();
    if (!ComputeLengths()) return;
    CreateRoads();
}

void Veloq_RoadPooling::Update() { AnimateRoads(); }

void Veloq_RoadPooling::DropUnusableTemplates() {
    std::vector<RoadObjects> usable;
    usable.reserve(roadObjects.size());
    for (size_t i = 0; i < roadObjects.size(); ++i) {
        const eng::GameObject* t = roadObjects[i].roadObject.get();
        if (!t) {
            eng::Debug::LogWarning("Road pool: road template " + std::to_string(i) + " is missing; skipped");
            continue;
        }
        if (t->templateName().empty() || !eng::Templates::Has(t->templateName())) {
            eng::Debug::LogWarning("Road pool: " + t->name() +
                                   " was not built from a registered template and cannot be copied; skipped");
            continue;
        }
        usable.push_back(roadObjects[i]);
    }
    roadObjects = std::move(usable);
}

bool Veloq_RoadPooling::ComputeLengths() {
    roadLengths.assign(roadObjects.size(), 0.f);
    for (size_t i = 0; i < roadObjects.size(); ++i) {
        float length = automaticRoadLength ? GetRoadLength(roadObjects[i].roadObject.get()) : manualRoadLength;
        // Written as a negated comparison so that NaN is caught along with zero and negative
        // lengths.
        if (automaticRoadLength && !(length > 0.f)) {
            // A piece of no length would never leave the camera behind and
            // would be recycled every frame; fall back to the manual length.
            eng::Debug::LogWarning("Road pool: " + roadObjects[i].roadObject->name() +
                                   " has no measurable asphalt; using the manual length " +
                                   eng::Format::Float(manualRoadLength));
            length = manualRoadLength;
        }
        // Reached by the manual length too, whether chosen or used as the fallback. One bad length
        // rejects the whole road, since every later piece is placed from the lengths before it.
        if (!(length > 0.f)) {
            eng::Debug::LogError("Road pool: road pieces need a positive length (got " +
                                 eng::Format::Float(length) + "); no road is built");
            roadLengths.clear();
            return false;
        }
        roadLengths[i] = length;
    }
    return true;
}

float Veloq_RoadPooling::GetRoadLength(const eng::GameObject* roadTemplate) const {
    if (!roadTemplate) return 0.f;
    // The copy is made without rotation, so the z size of its world box is the length along the
    // piece itself, however the template is turned in the scene.
    eng::GameObject* copy =
        eng::Instantiate(roadTemplate, eng::Vector3::zero(), eng::Quaternion::identity());
    if (!copy) return 0.f;

    const auto renderers = copy->GetComponentsInChildren<eng::Renderer>(true);
    float length = 0.f;
    if (!renderers.empty()) {
        const eng::Renderer* rootRenderer = copy->GetComponent<eng::Renderer>();
        // This box seeds the union whatever its layer; the loop below can only widen it.
        eng::Bounds box = renderers.front()->bounds();
        for (const eng::Renderer* r : renderers) {
            if (r == rootRenderer) continue;
            // The whole mask is compared, not one bit of it: a renderer on layer 8 matches a mask
            // of exactly 256, and a mask holding two layers matches none.
            if (asphaltLayer.value != (1 << r->gameObject()->layer())) continue;
            box.Encapsulate(r->bounds());
        }
        length = box.size().z;
    }
    // Removed at once so that the measuring copy is gone before the pool is built.
    eng::DestroyImmediate(copy);
    return length;
}

void Veloq_RoadPooling::CreateRoads() {
    if (created_) {
        eng::Debug::LogWarning("Road pool: CreateRoads runs once; the pool is already built");
        return;
    }
    created_ = true;
    if (roadLengths.size() != roadObjects.size()) {
        // Called without the start-up checks: use the authored lengths.
        roadLengths.assign(roadObjects.size(), manualRoadLength);
    }

    auto* root = eng::GameObject::Create("All Roads");
    allRoadsRoot = root;

    const size_t n = roadObjects.size();
    if (roadAmountInPool < 0) {
        eng::Debug::LogWarning("Road pool: roadAmountInPool is negative; the pool stays empty");
    }
    for (int copyIndex = 0; copyIndex < roadAmountInPool; ++copyIndex) {
        for (size_t j = 0; j < n; ++j) {
            eng::GameObject* templ = roadObjects[j].roadObject.get();
            if (!templ) continue;
            eng::Transform* tt = templ->transform();
            // Copies start in the template's pose. The layout pass below changes only x and z, so
            // height and rotation carry over from the template.
            eng::GameObject* copy = eng::Instantiate(templ, tt->position(), tt->rotation());
            if (!copy) continue;
            // Our renderer has no static batching, so there is no static
            // flag to clear on the copy.
            pooledRoads.emplace_back(copy);
            Veloq_SetLightmapsManually::AlignLightmaps(templ, copy);
            copy->transform()->SetParent(root->transform(), true);
            // Each call overwrites the same controller, so after building only the last draw is in
            // effect. The earlier draws still advance the generator, which matters when a seeded
            // run is to be repeated.
            SetRandomBendParameters();
        }
    }

    // End to end: each entry starts where the previous one ends.
    poolLength_ = 0.f;
    roadTypeIndex = 0;
    // With two templates of lengths 60 and 40 and two copies of each, entries land at 0, 60, 100
    // and 160 from the first one, and poolLength_ ends at 200. The first entry is not moved, so it
    // anchors the road where its template stood.
    for (size_t k = 0; k < pooledRoads.size(); ++k) {
        eng::GameObject* entry = pooledRoads[k].get();
        if (k > 0 && entry) {
            // The previous entry's type is one step back in the cycle, wrapping from template 0 to
            // the last one.
            const size_t prevType = roadTypeIndex == 0 ? n - 1 : static_cast<size_t>(roadTypeIndex - 1);
            eng::GameObject* prev = pooledRoads[k - 1].get();
            if (prev) {
                eng::Transform* t = entry->transform();
                const float z = prev->transform()->position().z + roadLengths[prevType];
                t->SetPosition({0.f, t->position().y, z});
            }
        }
        poolLength_ += roadLengths[static_cast<size_t>(roadTypeIndex)];
        // n cannot be zero here, because a pooled entry exists only if there was a template to
        // copy.
        roadTypeIndex = static_cast<int>((static_cast<size_t>(roadTypeIndex) + 1) % n);
    }

    for (const RoadObjects& r : roadObjects) {
        eng::GameObject* templ = r.roadObject.get();
        if (templ && templ->activeSelf()) templ->SetActive(false);
    }
    roadTypeIndex = 0;
}

void Veloq_RoadPooling::AnimateRoads() {
    // Empty lengths would make n zero, and the modulo below would then divide by zero.
    if (pooledRoads.empty() || roadLengths.empty()) return;
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const float cameraZ = cam->transform()->position().z;
    const size_t n = roadLengths.size();

    roadTypeIndex = 0;
    for (const eng::Ref<eng::GameObject>& ref : pooledRoads) {
        const float length = roadLengths[static_cast<size_t>(roadTypeIndex)];
        if (eng::GameObject* entry = ref.get()) {
            eng::Transform* t = entry->transform();
            const eng::Vector3 p = t->position();
            // The origin is the near end, so two lengths leave a full piece of margin behind the
            // camera: a 60-unit piece at z 0 moves only once the camera is past 120.
            if (cameraZ > p.z + 2.f * length) {
                // Jumping from its own position, not from the last piece's, keeps the spacing
                // exact whatever order pieces move in. A piece jumps at most once per pass.
                t->SetPosition({0.f, p.y, p.z + poolLength_});
                SetRandomBendParameters();
            }
        }
        // Advances even when an entry no longer exists, so the following pieces keep their own
        // lengths.
        roadTypeIndex = static_cast<int>((static_cast<size_t>(roadTypeIndex) + 1) % n);
    }
    roadTypeIndex = 0;
}

void Veloq_RoadPooling::SetRandomBendParameters() {
    // The horizontal value is drawn first and the vertical second; swapping them changes what a
    // given seed produces. A draw of 0.75 in the range -1 to 1 gives 0.5.
    const double r1 = unit_(bendRandom_);
    const double r2 = unit_(bendRandom_);
    const float horizontal =
        minHorizontalOffset + (maxHorizontalOffset - minHorizontalOffset) * static_cast<float>(r1);
    const float vertical = minVerticalSize + (maxVerticalSize - minVerticalSize) * static_cast<float>(r2);
    // Without a controller the values are still drawn and logged, but nothing bends.
    if (eng::WorldBendController* bend = bendController.get()) {
        bend->horizontalOffset = horizontal;
        bend->verticalSize = vertical;
        bend->ApplyNow();
    }
    eng::Debug::Log(eng::Format::Template("新路生成 - 水平偏移: {0}, 垂直大小: {1}",
                                          {eng::Format::F(horizontal, 2), eng::Format::F(vertical, 2)}));
}
