#include "board/BoardCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "board/MapManager.h"
#include "engine/Camera.h"
#include "engine/Delegate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/WorldText.h"
#include "flow/Constant.h"
#include "flow/GameManager.h"
#include "flow/level/LevelData.h"
#include "foundation/EventHandler.h"
#include "foundation/EventID.h"
#include "pieces/BinController.h"
#include "pieces/CreatorWellController.h"
#include "pieces/LevelParts.h"

namespace {

// Steps of the search for the point on the ground the camera looks at.
constexpr int kSearchSteps = 60;
constexpr int kSearchRounds = 2;

// The camera's fixed orientation and how wide it sees, shrunk by the margin.
struct ViewFrame {
    glm::vec3 Forward{0.0f, 0.0f, 1.0f};
    glm::vec3 Right{1.0f, 0.0f, 0.0f};
    glm::vec3 Up{0.0f, 1.0f, 0.0f};
    // Half the visible width and height per unit of depth, inside the margin.
    float SlopeX = 1.0f;
    float SlopeY = 1.0f;
    float NearClip = 0.3f;
};

ViewFrame MakeViewFrame(const engine::Camera& camera, glm::ivec2 screen) {
    ViewFrame view;
    view.Forward = glm::normalize(BoardCamera::ViewDirection);
    // The same axes Camera::LookAt gives with world up.
    view.Right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), view.Forward));
    view.Up = glm::cross(view.Forward, view.Right);
    const float width = static_cast<float>(std::max(screen.x, 1));
    const float height = static_cast<float>(std::max(screen.y, 1));
    const float margin = BoardCamera::MarginPixels(screen);
    const float tanHalfY = std::tan(glm::radians(camera.FieldOfView) * 0.5f);
    const float tanHalfX = tanHalfY * width / height;
    view.SlopeX = tanHalfX * std::max(1.0f - 2.0f * margin / width, 0.05f);
    view.SlopeY = tanHalfY * std::max(1.0f - 2.0f * margin / height, 0.05f);
    view.NearClip = camera.NearClip;
    return view;
}

// The smallest distance from `target` along the view at which every point is inside the
// margin: a point q (relative to the target) at depth q.f + d projects inside when
// |q.r| <= SlopeX (q.f + d) and |q.u| <= SlopeY (q.f + d).
float NeededDistance(const std::vector<glm::vec3>& points, const glm::vec3& target,
                     const ViewFrame& view) {
    float distance = 0.0f;
    for (const glm::vec3& point : points) {
        const glm::vec3 q = point - target;
        const float depth = glm::dot(q, view.Forward);
        distance = std::max({distance, std::abs(glm::dot(q, view.Right)) / view.SlopeX - depth,
                             std::abs(glm::dot(q, view.Up)) / view.SlopeY - depth,
                             view.NearClip * 2.0f - depth});
    }
    return distance;
}

// The needed distance is convex along each ground axis (a maximum of convex terms): a ternary
// search finds the target that lets the camera come closest.
void SearchAxis(const std::vector<glm::vec3>& points, glm::vec3& target, const ViewFrame& view,
                int axis, float low, float high) {
    for (int step = 0; step < kSearchSteps; ++step) {
        const float a = low + (high - low) / 3.0f;
        const float b = high - (high - low) / 3.0f;
        glm::vec3 atA = target;
        glm::vec3 atB = target;
        atA[axis] = a;
        atB[axis] = b;
        if (NeededDistance(points, atA, view) <= NeededDistance(points, atB, view)) {
            high = b;
        } else {
            low = a;
        }
    }
    target[axis] = (low + high) * 0.5f;
}

// How far the content sits off the middle of the screen vertically when the camera looks at
// `target` from the closest distance that fits: the top edge's and the bottom edge's screen
// heights (per unit of depth) added up; zero when it is centred, positive when it sits high.
float VerticalOffset(const std::vector<glm::vec3>& points, const glm::vec3& target,
                     const ViewFrame& view) {
    const float distance = NeededDistance(points, target, view);
    float top = -1e30f;
    float bottom = 1e30f;
    for (const glm::vec3& point : points) {
        const glm::vec3 q = point - target;
        const float height = glm::dot(q, view.Up) / (glm::dot(q, view.Forward) + distance);
        top = std::max(top, height);
        bottom = std::min(bottom, height);
    }
    return top + bottom;
}

// Moves the target along the ground's z until the content sits in the middle of the screen
// vertically (the camera at the closest distance that fits for each target). The content moves
// down the screen as the target moves away, so a bisection finds the balance; when none lies
// in [low, high] the target is left where it is.
void CentreVertically(const std::vector<glm::vec3>& points, glm::vec3& target,
                      const ViewFrame& view, float low, float high) {
    glm::vec3 atLow = target;
    glm::vec3 atHigh = target;
    atLow.z = low;
    atHigh.z = high;
    if (VerticalOffset(points, atLow, view) < 0.0f || VerticalOffset(points, atHigh, view) > 0.0f) {
        return;
    }
    for (int step = 0; step < kSearchSteps; ++step) {
        glm::vec3 middle = target;
        middle.z = (low + high) * 0.5f;
        if (VerticalOffset(points, middle, view) > 0.0f) {
            low = middle.z;
        } else {
            high = middle.z;
        }
    }
    target.z = (low + high) * 0.5f;
}

// The corners of a camera-facing picture: it stays at its pivot's depth.
void AddBillboard(std::vector<glm::vec3>& points, const glm::vec3& position, glm::vec2 size,
                  glm::vec2 pivot, const ViewFrame& view) {
    for (const float fx : {-pivot.x, 1.0f - pivot.x}) {
        for (const float fy : {-pivot.y, 1.0f - pivot.y}) {
            points.push_back(position + view.Right * (fx * size.x) + view.Up * (fy * size.y));
        }
    }
}

// What of a piece standing beside the board must stay on screen: its pictures and labels.
void AddStandingObject(std::vector<glm::vec3>& points, const engine::GameObject* object,
                       const ViewFrame& view) {
    if (object == nullptr) {
        return;
    }
    const glm::vec3 position = object->transform.GetPosition();
    points.push_back(position);
    const glm::vec3 scale = object->transform.GetLossyScale();
    for (const auto* picture : object->GetComponents<engine::SpriteRenderer>()) {
        AddBillboard(points, position, picture->Size * glm::vec2(scale.x, scale.y), picture->Pivot,
                     view);
    }
    for (const auto* label : object->GetComponents<engine::WorldText>()) {
        // The text's width depends on what it says: keep a square of its height around it.
        AddBillboard(points, position, glm::vec2(label->WorldHeight * 2.0f, label->WorldHeight),
                     label->Pivot, view);
    }
    for (const engine::GameObject* child : object->GetChildren()) {
        if (child->ActiveInHierarchy()) {
            AddStandingObject(points, child, view);
        }
    }
}

engine::GameObject* FindStanding(engine::World& world, const engine::Component* wired,
                                 const char* name) {
    return wired != nullptr ? &wired->GetGameObject() : world.Find(name);
}

}  // namespace

void BoardCamera::Awake() {
    m_Events.Add<>(EventID::m_start_game,
                   engine::Delegate<void()>::Bind<&BoardCamera::OnStartGame>(this));
}

void BoardCamera::OnDestroy() {
    m_Events.RemoveAll();
}

void BoardCamera::Update() {
    if (m_FramedBoard.x > 0 && GetWorld().ScreenSize() != m_FramedScreen) {
        FrameBoard(m_FramedBoard.x, m_FramedBoard.y);
    }
}

void BoardCamera::OnStartGame() {
    static_cast<void>(FrameCurrentBoard());
}

glm::vec3 BoardCamera::WellPosition(int width) {
    const float middle = static_cast<float>(width - 1) * 0.5f + WellColumnOffset;
    return {Constant::FirstGridPos.x + Constant::GridSpaceX * middle, 0.0f,
            Constant::FirstGridPos.z - BesideBoardDistance};
}

glm::vec3 BoardCamera::BinPosition(int width) {
    const float middle = static_cast<float>(width - 1) * 0.5f + BinColumnOffset;
    return {Constant::FirstGridPos.x + Constant::GridSpaceX * middle, 0.0f,
            Constant::FirstGridPos.z - BesideBoardDistance};
}

float BoardCamera::MarginPixels(glm::ivec2 screen) {
    return MarginFraction * static_cast<float>(std::min(screen.x, screen.y));
}

bool BoardCamera::FrameCurrentBoard() {
    const LevelData* level = LevelParts::Data();
    if (level == nullptr || level->Width <= 0 || level->Height <= 0) {
        engine::Log::Warning("The board camera has no level to frame: the view is left as it was");
        return false;
    }
    if (GetGameObject().GetComponent<engine::Camera>() == nullptr) {
        engine::Log::Warning("The board camera's object " + GetGameObject().GetName() +
                             " has no camera: the view is left as it was");
        return false;
    }
    engine::World& world = GetWorld();
    if (engine::GameObject* well = FindStanding(world, LevelParts::Well(), "CreatorWell")) {
        well->transform.SetPosition(WellPosition(level->Width));
    }
    if (engine::GameObject* bin = FindStanding(world, LevelParts::Bin(), "Bin")) {
        bin->transform.SetPosition(BinPosition(level->Width));
    }
    FrameBoard(level->Width, level->Height);
    return true;
}

void BoardCamera::FrameBoard(int width, int height) {
    auto* camera = GetGameObject().GetComponent<engine::Camera>();
    if (camera == nullptr || width <= 0 || height <= 0) {
        return;
    }
    engine::World& world = GetWorld();
    const glm::ivec2 screen = world.ScreenSize();
    const ViewFrame view = MakeViewFrame(*camera, screen);

    // Every cell's four corners on the ground.
    std::vector<glm::vec3> points;
    const float halfX = Constant::GridSpaceX * 0.5f;
    const float halfZ = Constant::GridSpaceZ * 0.5f;
    for (int x = 1; x <= width; ++x) {
        for (int z = 1; z <= height; ++z) {
            const glm::vec3 centre = Constant::GridWorldPosition(x, z);
            for (const float dx : {-halfX, halfX}) {
                for (const float dz : {-halfZ, halfZ}) {
                    points.push_back(centre + glm::vec3(dx, 0.0f, dz));
                }
            }
        }
    }
    AddStandingObject(points, FindStanding(world, LevelParts::Well(), "CreatorWell"), view);
    AddStandingObject(points, FindStanding(world, LevelParts::Bin(), "Bin"), view);

    glm::vec3 low = points.front();
    glm::vec3 high = points.front();
    for (const glm::vec3& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    glm::vec3 target{(low.x + high.x) * 0.5f, 0.0f, (low.z + high.z) * 0.5f};
    for (int round = 0; round < kSearchRounds; ++round) {
        SearchAxis(points, target, view, 2, low.z, high.z);
        SearchAxis(points, target, view, 0, low.x, high.x);
    }
    // A board wider than tall leaves room above and below it: share it out evenly.
    const float depthRange = high.z - low.z;
    CentreVertically(points, target, view, low.z - depthRange, high.z + depthRange);
    const float distance = NeededDistance(points, target, view);

    GetGameObject().transform.SetPosition(target - view.Forward * distance);
    camera->LookAt(target);
    m_FramedBoard = {width, height};
    m_FramedScreen = screen;
}
