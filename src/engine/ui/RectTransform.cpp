/*
 * Works out where interface objects land on the screen and converts between anchors, pivots and
 * screen pixels. Resolve is the core: it recurses to the topmost ancestor and places each object
 * inside its parent's result on the way back down. Layout rectangles stay unscaled, while scales
 * gather in the InnerToScreen mapping, so a parent's scale changes what is drawn but not how its
 * children are laid out. The setters only write anchors, pivot, size and the transform's local
 * position, and the next query derives everything again from those.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

// The inputs of one placement. The defaults fill the parent and serve objects that have no
// RectTransform; they differ from RectTransform's own defaults, which give a centred 100 by 100
// rectangle.
struct Layout {
    glm::vec2 AnchorMin{0.0f};
    glm::vec2 AnchorMax{1.0f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 SizeDelta{0.0f};
    glm::vec2 AnchoredPosition{0.0f};
    glm::vec2 Scale{1.0f};
};

// Position and scale come from the transform even without a RectTransform. Passing false for
// withFeedback leaves out this object's feedback scale only; ancestors are read through their own
// calls.
Layout LayoutOf(const GameObject& object, bool withFeedback = true) {
    Layout layout;
    const glm::vec3& position = object.transform.LocalPosition;
    const glm::vec3& scale = object.transform.LocalScale;
    layout.AnchoredPosition = {position.x, position.y};
    layout.Scale = {scale.x, scale.y};
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        layout.AnchorMin = rect->AnchorMin;
        layout.AnchorMax = rect->AnchorMax;
        layout.Pivot = rect->Pivot;
        layout.SizeDelta = rect->SizeDelta;
        if (withFeedback) {
            layout.Scale *= rect->GetFeedbackScale();
        }
    }
    return layout;
}

// The anchor reference point the anchored position counts from.
glm::vec2 AnchorReference(const Rect& parent, const Layout& layout) {
    // Example on one axis: a parent from 0 to 200 with anchors 0.25 and 0.75 gives the points 50
    // and 150, and a pivot of 0.5 puts the reference at 100.
    const glm::vec2 a0 = parent.Min + layout.AnchorMin * parent.Size();
    const glm::vec2 a1 = parent.Min + layout.AnchorMax * parent.Size();
    return a0 + (a1 - a0) * layout.Pivot;
}

// The size grows or shrinks around the pivot point. With a parent from 0 to 200, both anchors and
// the pivot at 0.5, SizeDelta 100 and position 20, the pivot point is 120 and the rectangle runs
// from 70 to 170.
Rect PlaceIn(const Rect& parent, const Layout& layout) {
    const glm::vec2 a0 = parent.Min + layout.AnchorMin * parent.Size();
    const glm::vec2 a1 = parent.Min + layout.AnchorMax * parent.Size();
    const glm::vec2 size = (a1 - a0) + layout.SizeDelta;
    const glm::vec2 pivotPoint = AnchorReference(parent, layout) + layout.AnchoredPosition;
    return Rect::FromPositionSize(pivotPoint - size * layout.Pivot, size);
}

// The offset is chosen so that the pivot maps to itself: for a pivot at 100 and scale 0.5 the
// offset is 50, and 100 * 0.5 + 50 is 100 again.
RectMapping ScaleAroundPivot(const Rect& rect, const Layout& layout) {
    const glm::vec2 pivotPoint = rect.Min + rect.Size() * layout.Pivot;
    return {layout.Scale, pivotPoint - pivotPoint * layout.Scale};
}

// The placement an object without a parent lays out in: the screen, in screen pixels.
RectPlacement ScreenPlacement(const GameObject& object) {
    RectPlacement screen;
    screen.Layout = {{0.0f, 0.0f}, glm::vec2(object.GetWorld().ScreenSize())};
    screen.Screen = screen.Layout;
    return screen;
}

// The outermost canvas's root covers the screen in reference pixels.
RectPlacement CanvasRootPlacement(const GameObject& object, const Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    RectPlacement root;
    // Dividing by the scale here and multiplying in InnerToScreen cancel out, so the root covers
    // the screen: 1080 pixels at scale 2 are 540 reference pixels, drawn as 1080.
    root.Layout = {{0.0f, 0.0f}, glm::vec2(object.GetWorld().ScreenSize()) / scale};
    root.InnerToScreen = {glm::vec2(scale), glm::vec2(0.0f)};
    root.Screen = root.InnerToScreen.Apply(root.Layout);
    root.OnCanvas = true;
    return root;
}

RectPlacement PlaceChild(const RectPlacement& parent, const GameObject& object) {
    const Layout layout = LayoutOf(object);
    RectPlacement placement;
    placement.Layout = PlaceIn(parent.Layout, layout);
    // The object's own scale applies first and the parent's mapping after it, so the pivot is held
    // in place in the parent's frame before that frame is scaled.
    placement.InnerToScreen =
        parent.InnerToScreen.After(ScaleAroundPivot(placement.Layout, layout));
    placement.Screen = placement.InnerToScreen.Apply(placement.Layout);
    placement.OnCanvas = parent.OnCanvas;
    return placement;
}

// OnCanvas passes from parent to child, so only the first Canvas on the way down becomes a root. A
// Canvas nested below it is placed like an ordinary child.
RectPlacement Resolve(const GameObject& object) {
    const GameObject* parent = object.GetParent();
    const RectPlacement outer = parent != nullptr ? Resolve(*parent) : ScreenPlacement(object);
    if (!outer.OnCanvas) {
        if (const Canvas* canvas = object.GetComponent<Canvas>()) {
            return CanvasRootPlacement(object, *canvas);
        }
    }
    return PlaceChild(outer, object);
}

// The placement of the parent's inner frame, which is what this object lays out in.
RectPlacement ParentPlacement(const GameObject& object) {
    const GameObject* parent = object.GetParent();
    return parent != nullptr ? Resolve(*parent) : ScreenPlacement(object);
}

bool IsOuterCanvasRoot(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRootCanvas();
}

}  // namespace

glm::vec2 RectTransform::GetAnchoredPosition() const {
    const glm::vec3& position = GetGameObject().transform.LocalPosition;
    return {position.x, position.y};
}

// Leaves the local z as it is.
void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    glm::vec3& local = GetGameObject().transform.LocalPosition;
    local.x = position.x;
    local.y = position.y;
}

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    AnchorMin = anchorMin;
    AnchorMax = anchorMax;
}

// Example on one axis: margins 10 and 30 in a parent 100 wide with pivot 0.5 give SizeDelta -40
// and position -10. The pivot lands at 40, the width is 60, and the rectangle runs from 10 to 70.
void RectTransform::SetStretch(float left, float top, float right, float bottom) {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    SizeDelta = {-(left + right), -(top + bottom)};
    // With the pivot's share of each margin, the rectangle starts `left` / `top` in.
    SetAnchoredPosition({left - (left + right) * Pivot.x, top - (top + bottom) * Pivot.y});
}

// Because the pivot takes the anchor's value, anchor (1, 1) with position 0 lays the object's
// bottom-right corner on the parent's.
void RectTransform::SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    SetAnchors(anchor, anchor);
    Pivot = anchor;
    SizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::PlaceInParent(glm::vec2 offset, glm::vec2 size) {
    SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    SizeDelta = size;
    // The position counts to the pivot, so the pivot's share of the size is added: offset 10, size
    // 40 and pivot 0.5 give 30, and the rectangle starts at 30 - 20 = 10.
    SetAnchoredPosition(offset + size * Pivot);
}

Rect RectTransform::GetRect() const {
    return PlacementOf(GetGameObject()).Layout;
}

Rect RectTransform::GetScreenRect() const {
    return PlacementOf(GetGameObject()).Screen;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return GetScreenRect().Contains(screenPoint);
}

Rect RectTransform::GetScreenRectWithoutFeedback() const {
    const GameObject& object = GetGameObject();
    // A root canvas ignores its own layout fields, so placing it through its parent would give a
    // different rectangle.
    if (IsOuterCanvasRoot(object)) {
        return Resolve(object).Screen;
    }
    const RectPlacement parent = ParentPlacement(object);
    const Layout layout = LayoutOf(object, false);
    const Rect rect = PlaceIn(parent.Layout, layout);
    return parent.InnerToScreen.After(ScaleAroundPivot(rect, layout)).Apply(rect);
}

glm::vec2 RectTransform::GetScreenPosition() const {
    const GameObject& object = GetGameObject();
    if (IsOuterCanvasRoot(object)) {
        return Resolve(object).Screen.Center();
    }
    const RectPlacement parent = ParentPlacement(object);
    const Rect rect = PlaceIn(parent.Layout, LayoutOf(object));
    // The object's own scale is left out because it keeps the pivot fixed; only the parent's
    // mapping moves that point.
    return parent.InnerToScreen.Apply(rect.Min + rect.Size() * Pivot);
}

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    const GameObject& object = GetGameObject();
    if (IsOuterCanvasRoot(object)) {
        return;  // the screen root always covers the screen
    }
    const RectPlacement parent = ParentPlacement(object);
    const glm::vec2 pivotPoint = parent.InnerToScreen.Invert(screenPoint);
    // Reverses PlaceIn: the pivot point less the anchor reference is the anchored position. The
    // current position plays no part, as AnchorReference does not read it.
    SetAnchoredPosition(pivotPoint - AnchorReference(parent.Layout, LayoutOf(object)));
}

RectPlacement RectTransform::PlacementOf(const GameObject& object) {
    return Resolve(object);
}

}  // namespace engine::ui
