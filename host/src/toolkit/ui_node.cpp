/*
 * Keeps the tree of nodes: their lifetime, drawing, keyboard focus, coordinates and repaint
 * requests. A parent holds one reference on each child, and a child points back with a plain
 * pointer that is cleared when it leaves. Drawing runs down the tree through UI_DrawChildren and
 * UI_DispatchDraw, while invalidation climbs to the root, whose window pointer serves the whole
 * tree. Global coordinates are those of the root node, so the root's own matrix is never applied.
 */
#include "toolkit/ui_node.h"

#include <algorithm>
#include <cmath>

#include "runtime/assert.h"
#include "toolkit/inkloom.h"
#include "toolkit/ui_window.h"

namespace qelcore::utility {

void RefCountedObject::AddRefCount() const { ++fCount; }

// The count is checked before it drops, so one release too many is reported and ignored. The
// object may be gone when this returns.
void RefCountedObject::ReleaseRefCount() const {
    if (fCount <= 0) {
        QV_ASSERT_FAIL("RefCountedObject::ReleaseRefCount - released more often than referenced");
        return;
    }
    if (--fCount == 0) delete this;
}

} // namespace qelcore::utility

namespace qelui::ui {

RefCountedObjectWithWeakPtr::RefCountedObjectWithWeakPtr()
    : fAnchor(std::make_shared<RefCountedObjectWithWeakPtr*>(this)) {}

// Covers objects destroyed without ReleaseRefCount. The anchor is shared, so it can outlive the
// object and still read nil.
RefCountedObjectWithWeakPtr::~RefCountedObjectWithWeakPtr() { *fAnchor = nullptr; }

void RefCountedObjectWithWeakPtr::AddRefCount() { ++fCount; }

void RefCountedObjectWithWeakPtr::ReleaseRefCount() {
    if (fCount <= 0) {
        QV_ASSERT_FAIL("RefCountedObjectWithWeakPtr::ReleaseRefCount - released more often than referenced");
        return;
    }
    if (--fCount == 0) {
        // Weak references read nil from here on, also inside the destructors.
        *fAnchor = nullptr;
        delete this;
    }
}

UI_NodeManager* UI_NodeManager::Get(bool) {
    static UI_NodeManager manager;
    return &manager;
}

UI_Node::UI_Node() = default;

UI_Node::~UI_Node() {
    UI_NodeManager* manager = UI_NodeManager::Get(false);
    // The manager keeps a bare pointer, so a dying node must give up the focus or the pointer
    // would dangle.
    if (manager->GetKeyboardFocus() == this) manager->SetKeyboardFocus(nullptr);
    // Newest first; each child leaves before it is released.
    while (!fChildren.empty()) {
        UI_Node* child = fChildren.back();
        fChildren.pop_back();
        // Cleared before the release because someone else may hold the child, which then lives on
        // without a parent.
        child->fParent = nullptr;
        child->ReleaseRefCount();
    }
}

void UI_Node::UI_Draw(inkloom::Inkloom* drawer) { UI_DrawChildren(drawer); }

void UI_Node::UI_DispatchDraw(inkloom::Inkloom* drawer) {
    if (!drawer) return;
    // The child list may change while a widget draws; hold this node.
    AddRefCount();
    // The platform window's pixels go first, so the node's own drawing and its children land on
    // top of them.
    if (auto* platformWindow = dynamic_cast<OS_Window*>(this)) platformWindow->ShowPresentedPixels(drawer);
    UI_Draw(drawer);
    ReleaseRefCount();
}

void UI_Node::UI_DrawChildren(inkloom::Inkloom* drawer) {
    if (!drawer) return;
    // Works on a copy with a reference on each child, so a widget that adds or removes nodes while
    // drawing neither upsets the loop nor frees a child still to be drawn. Children added
    // meanwhile wait for the next draw.
    std::vector<UI_Node*> children = fChildren;
    for (UI_Node* child : children) child->AddRefCount();
    for (UI_Node* child : children) {
        if (child->UI_ReceivesEventsFromOS() || !child->UI_IsShown()) continue;
        const UI_Matrix m = child->UI_GetSelfToParentMatrix();
        // A scale of almost zero leaves nothing to see and a matrix that cannot be inverted;
        // UI_FindNodeAt skips the same children.
        if (std::fabs(m.sx) <= 1e-6f || std::fabs(m.sy) <= 1e-6f) continue;
        inkloom::Surface* surface = drawer->GetSurface();
        surface->Begin();
        // The translation sits in the last three entries. Begin and End bracket it, so the
        // transform and clip of one child do not reach the next.
        const float matrix[9] = {m.sx, 0.0f, 0.0f, 0.0f, m.sy, 0.0f, m.tx, m.ty, 1.0f};
        surface->Transform(matrix);
        if (child->UI_GetClipToSelfEnabled()) child->UI_ClipToRect(drawer, child->UI_GetLocalRectF());
        child->UI_DispatchDraw(drawer);
        surface->End();
    }
    for (UI_Node* child : children) child->ReleaseRefCount();
}

void UI_Node::UI_ClipToRect(inkloom::Inkloom* drawer, const RectF& rect) const {
    if (drawer) drawer->ClipToRect(rect.left, rect.top, rect.right, rect.bottom);
}

// The present holder is asked to let go first, and this node takes the focus only if it did.
// Asking again while already holding it succeeds without a change.
bool UI_Node::UI_GainKeyboardFocus(int32_t) {
    UI_NodeManager* manager = UI_NodeManager::Get(false);
    UI_Node* previous = manager->GetKeyboardFocus();
    if (previous == this) return true;
    if (previous) {
        previous->UI_LoseKeyboardFocus();
        // The holder may refuse to give it up.
        if (manager->GetKeyboardFocus() == previous) return false;
    }
    manager->SetKeyboardFocus(this);
    return true;
}

void UI_Node::UI_LoseKeyboardFocus() {
    UI_NodeManager* manager = UI_NodeManager::Get(false);
    // Does nothing unless this node is the holder, so a late call cannot take the focus from
    // another node.
    if (manager->GetKeyboardFocus() == this) manager->SetKeyboardFocus(nullptr);
}

bool UI_Node::UI_HasKeyboardFocus() const { return UI_NodeManager::Get(false)->GetKeyboardFocus() == this; }

void UI_Node::UI_Show(bool show) {
    // An unchanged state returns early, which avoids needless notices and repaints.
    if (fShown == show) return;
    fShown = show;
    UI_NodeChanged();
    UI_Invalidate(nullptr);
}

void UI_Node::UI_SetDisabled(bool disabled) {
    if (fDisabled == disabled) return;
    fDisabled = disabled;
    UI_NodeChanged();
    UI_Invalidate(nullptr);
}

int32_t UI_Node::UI_HitTest(const PointF& local) const {
    return fLocalRect.Contains(local) ? kHitClient : kHitTransparent;
}

// Reports the change but does not invalidate here, unlike UI_Show; the same goes for
// UI_SetLocalRect.
void UI_Node::UI_SetSelfToParentMatrix(const UI_Matrix& matrix) {
    if (fMatrix == matrix) return;
    fMatrix = matrix;
    UI_NodeChanged();
}

void UI_Node::UI_SetLocalRect(const RectF& rect) {
    if (fLocalRect == rect) return;
    fLocalRect = rect;
    UI_NodeChanged();
}

PointF UI_Node::UI_LocalToGlobal(const PointF& local) const {
    PointF p = local;
    // Applies each matrix from this node upwards and stops below the root. With offsets of 10 for
    // the node and 5 for its parent, x = 2 becomes 12, then 17.
    for (const UI_Node* node = this; node && node->fParent; node = node->fParent) p = node->UI_GetSelfToParentMatrix().Map(p);
    return p;
}

PointF UI_Node::UI_GlobalToLocal(const PointF& global) const {
    std::vector<const UI_Node*> chain;
    for (const UI_Node* node = this; node && node->fParent; node = node->fParent) chain.push_back(node);
    PointF p = global;
    // Undoes the matrices from the top down, the reverse of UI_LocalToGlobal: 17 becomes 12, then
    // 2. A scale of zero has no inverse, so that coordinate becomes 0 instead of dividing by zero.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UI_Matrix m = (*it)->UI_GetSelfToParentMatrix();
        p = {m.sx != 0.0f ? (p.x - m.tx) / m.sx : 0.0f, m.sy != 0.0f ? (p.y - m.ty) / m.sy : 0.0f};
    }
    return p;
}

RectF UI_Node::UI_GetGlobalRect() const {
    const PointF a = UI_LocalToGlobal({fLocalRect.left, fLocalRect.top});
    const PointF b = UI_LocalToGlobal({fLocalRect.right, fLocalRect.bottom});
    // A negative scale swaps the corners, so they are sorted to keep left <= right and top <=
    // bottom.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

UI_Node* UI_Node::UI_FindNodeAt(const PointF& global) {
    if (!UI_IsShown()) return nullptr;
    // Goes backwards because later children are drawn on top, so the topmost one wins. Children
    // are asked before this node's own hit test and may be found outside its rectangle. A hidden
    // node hides its whole subtree.
    for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it) {
        UI_Node* child = *it;
        const UI_Matrix m = child->UI_GetSelfToParentMatrix();
        if (std::fabs(m.sx) <= 1e-6f || std::fabs(m.sy) <= 1e-6f) continue;
        if (UI_Node* found = child->UI_FindNodeAt(global)) return found;
    }
    return UI_HitTest(UI_GlobalToLocal(global)) == kHitTransparent ? nullptr : this;
}

void UI_Node::UI_Invalidate(const RectF* rect, uint32_t flags) {
    // No rectangle means the whole node; an empty one asks for nothing.
    const RectF local = rect ? *rect : fLocalRect;
    if (local.IsEmpty()) return;
    const PointF a = UI_LocalToGlobal({local.left, local.top});
    const PointF b = UI_LocalToGlobal({local.right, local.bottom});
    EmitInvalidate({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, flags);
}

void UI_Node::EmitInvalidate(const RectF& globalRect, uint32_t flags) {
    if (fParent) {
        // The rectangle is already global, so it passes up unchanged. Without a window at the root
        // the request is dropped.
        fParent->EmitInvalidate(globalRect, flags);
        return;
    }
    if (!fWindow) return;
    // Rounded outwards so that partly covered units are repainted too: 10.2 to 19.5 becomes 10 to
    // 20.
    RECT r{static_cast<LONG>(std::floor(globalRect.left)), static_cast<LONG>(std::floor(globalRect.top)),
           static_cast<LONG>(std::ceil(globalRect.right)), static_cast<LONG>(std::ceil(globalRect.bottom))};
    fWindow->Invalidate(&r);
    if (flags & kInvalidateImmediate) fWindow->Paint();
}

void UI_Node::UI_UpdateNow(uint32_t) {
    if (UI_Window* window = UI_GetWindow()) window->Paint();
}

UI_Node* UI_Node::UI_GetRootNode() {
    UI_Node* node = this;
    while (node->fParent) node = node->fParent;
    return node;
}

UI_Window* UI_Node::UI_GetWindow() { return UI_GetRootNode()->fWindow; }

UI_Node* UI_Node::UI_GetChild(int32_t index) const {
    return index >= 0 && index < UI_GetChildCount() ? fChildren[static_cast<size_t>(index)] : nullptr;
}

int32_t UI_Node::UI_GetChildIndex(const UI_Node* child) const {
    auto it = std::find(fChildren.begin(), fChildren.end(), child);
    return it == fChildren.end() ? -1 : static_cast<int32_t>(it - fChildren.begin());
}

bool UI_Node::UI_AddChild(UI_Node* child, int32_t index) {
    if (!child) return false;
    // Refuses the node itself and its ancestors, since a cycle would make the walks to the root
    // endless.
    for (UI_Node* node = this; node; node = node->fParent)
        if (node == child) return false;
    // Taken before the old parent lets go, because that parent may hold the last reference and its
    // release would delete the child.
    child->AddRefCount();
    if (child->fParent) child->fParent->UI_RemoveChild(child);
    // Checked after the removal, so the index counts without the child when it moves within the
    // same parent. Moving the first of three to index 3 leaves two, and 3 is cut to 2, the end.
    if (index < 0 || index > UI_GetChildCount()) index = UI_GetChildCount();
    fChildren.insert(fChildren.begin() + index, child);
    child->fParent = this;
    return true;
}

void UI_Node::UI_RemoveChild(UI_Node* child) {
    auto it = std::find(fChildren.begin(), fChildren.end(), child);
    if (it == fChildren.end()) return;
    fChildren.erase(it);
    child->fParent = nullptr;
    // Last, as this may delete the child; callers need their own reference to go on using it.
    child->ReleaseRefCount();
}

void UI_Node::UI_RemoveFromParent() {
    // If the parent held the last reference, this node is deleted during the call and must not be
    // touched afterwards.
    if (fParent) fParent->UI_RemoveChild(this);
}

} // namespace qelui::ui
