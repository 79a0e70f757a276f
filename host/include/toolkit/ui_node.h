#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The toolkit's node tree: what a window shows, as nodes with a rectangle, a
// transform to the parent, a shown and a disabled state, the keyboard focus
// and a draw that walks the children.
//
// Ownership: nodes are reference counted (RefCountedObjectWithWeakPtr). A
// new node carries one reference, its creator's; a parent holds one on each
// child. The last release destroys the node.
//
// Coordinates: a node's local rectangle is in its own space; its
// self-to-parent matrix (a scale, then a translation) maps its space to its
// parent's. "Global" is the space of the root node, which is the window's
// (window units).
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace inkloom {
class Inkloom;
}

namespace qelui::ui {
class UI_Window;
class GestureCapture;
}

namespace qelcore::utility {

// A plain reference count; the last release deletes the object.
class RefCountedObject {
public:
    RefCountedObject() = default;
    RefCountedObject(const RefCountedObject&) = delete;
    RefCountedObject& operator=(const RefCountedObject&) = delete;
    virtual void AddRefCount() const;
    virtual void ReleaseRefCount() const;
    int32_t GetRefCount() const { return fCount; }

protected:
    virtual ~RefCountedObject() = default;

private:
    mutable int32_t fCount = 1;
};

} // namespace qelcore::utility

namespace qelui::ui {

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const PointF&) const = default;
};

struct RectF {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool IsEmpty() const { return !(right > left) || !(bottom > top); }
    bool Contains(const PointF& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const RectF&) const = default;
};

// Self-to-parent transform: a point p of the node maps to
// (p.x * sx + tx, p.y * sy + ty) in its parent.
struct UI_Matrix {
    float tx = 0.0f;
    float ty = 0.0f;
    float sx = 1.0f;
    float sy = 1.0f;
    PointF Map(const PointF& p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    bool operator==(const UI_Matrix&) const = default;
};

// Reference counting with weak references: a WeakPtr reads nil once the
// object is gone.
class RefCountedObjectWithWeakPtr {
public:
    RefCountedObjectWithWeakPtr();
    RefCountedObjectWithWeakPtr(const RefCountedObjectWithWeakPtr&) = delete;
    RefCountedObjectWithWeakPtr& operator=(const RefCountedObjectWithWeakPtr&) = delete;

    virtual void AddRefCount();
    virtual void ReleaseRefCount();
    int32_t GetRefCount() const { return fCount; }

    // Shared with every weak reference; cleared when the object goes.
    const std::shared_ptr<RefCountedObjectWithWeakPtr*>& GetWeakAnchor() const { return fAnchor; }

protected:
    virtual ~RefCountedObjectWithWeakPtr();

private:
    int32_t fCount = 1;
    std::shared_ptr<RefCountedObjectWithWeakPtr*> fAnchor;
};

template <typename T>
class WeakPtr {
public:
    WeakPtr() = default;
    explicit WeakPtr(T* object) {
        if (object) fAnchor = object->GetWeakAnchor();
    }
    T* get() const {
        auto anchor = fAnchor.lock();
        return anchor && *anchor ? static_cast<T*>(*anchor) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<RefCountedObjectWithWeakPtr*> fAnchor;
};

// Invalidation flags.
enum : uint32_t {
    kInvalidateDefault = 0,
    // Paint at once rather than with the next paint phase.
    kInvalidateImmediate = 0x1,
};

// Receives the invalid areas a node reports; a node hands them to its parent,
// the root node to its window.
class InvalidateComponent {
public:
    virtual ~InvalidateComponent() = default;
    // `globalRect`: root (window) coordinates.
    virtual void EmitInvalidate(const RectF& globalRect, uint32_t flags) = 0;
};

// Reasons for taking the keyboard focus.
enum : int32_t {
    kFocusReasonTab = 0,      // Tab / Shift-Tab navigation
    kFocusReasonRequest = 1,  // a click or a program's request
};

// Hit-test answers of UI_HitTest (the codes of a non-client hit test).
constexpr int32_t kHitTestMessage = 132;    // WM_NCHITTEST
constexpr int32_t kHitTransparent = -1;     // HTTRANSPARENT: pass through
constexpr int32_t kHitClient = 1;           // HTCLIENT

class UI_Node : public RefCountedObjectWithWeakPtr, public InvalidateComponent {
public:
    UI_Node();

    // --- Toolkit operations (the bridge overrides these).
    virtual UI_Matrix UI_GetSelfToParentMatrix() const { return fMatrix; }
    virtual bool UI_IsShown() const { return fShown; }
    virtual bool UI_IsDisabled() const { return fDisabled; }
    // Draws the node; the default draws the children (UI_DrawChildren).
    virtual void UI_Draw(inkloom::Inkloom* drawer);
    // Whether the node can hold the keyboard focus; whether Tab navigation
    // stops at it. Both false by default.
    virtual bool UI_CanTakeKeyboardFocus() const { return false; }
    virtual bool UI_TakesKeyboardFocusOnTab() const { return false; }
    // Takes the keyboard focus: the node holding it first gives it up
    // (UI_LoseKeyboardFocus); answers whether this node holds it afterwards.
    virtual bool UI_GainKeyboardFocus(int32_t reason);
    // Gives the focus up when this node holds it.
    virtual void UI_LoseKeyboardFocus();
    virtual void UI_Show(bool show);
    virtual void UI_SetDisabled(bool disabled);
    // Whether an operating-system view of its own receives this node's
    // events (such nodes are drawn by that view, not by the tree).
    virtual bool UI_ReceivesEventsFromOS() const { return false; }
    // This node's own answer to a hit test at `local` (its coordinates):
    // kHitClient inside the local rectangle, kHitTransparent elsewhere.
    virtual int32_t UI_HitTest(const PointF& local) const;
    // Told after its rectangle, transform or state changed.
    virtual void UI_NodeChanged() {}

    // --- Drawing.
    // Draws this node as its parent does: the caller has set up the drawer's
    // transform and clip; the node's UI_Draw runs.
    void UI_DispatchDraw(inkloom::Inkloom* drawer);
    // The default child walk: each shown child that does not receive its
    // events from the OS, in order, inside a Begin/End of the surface, with
    // its transform concatenated and its clip when it clips to itself.
    void UI_DrawChildren(inkloom::Inkloom* drawer);
    // Clips the drawer to `rect` (this node's coordinates).
    void UI_ClipToRect(inkloom::Inkloom* drawer, const RectF& rect) const;

    // --- Geometry.
    void UI_SetSelfToParentMatrix(const UI_Matrix& matrix);
    RectF UI_GetLocalRectF() const { return fLocalRect; }
    void UI_SetLocalRect(const RectF& rect);
    bool UI_GetClipToSelfEnabled() const { return fClipToSelf; }
    void UI_SetClipToSelfEnabled(bool clip) { fClipToSelf = clip; }
    PointF UI_LocalToGlobal(const PointF& local) const;
    PointF UI_GlobalToLocal(const PointF& global) const;
    // The local rectangle in global coordinates.
    RectF UI_GetGlobalRect() const;
    // The topmost shown node (this one or below) at `global` whose own hit
    // test does not pass through; nil when none.
    UI_Node* UI_FindNodeAt(const PointF& global);

    // --- Invalidation: `rect` in this node's coordinates (nil: all of it).
    void UI_Invalidate(const RectF* rect = nullptr, uint32_t flags = kInvalidateDefault);
    void EmitInvalidate(const RectF& globalRect, uint32_t flags) override;
    // Paints the node's window now when it has an invalid area.
    void UI_UpdateNow(uint32_t flags = kInvalidateDefault);

    // --- Tree.
    UI_Node* UI_GetParentNode() const { return fParent; }
    UI_Node* UI_GetRootNode();
    int32_t UI_GetChildCount() const { return static_cast<int32_t>(fChildren.size()); }
    UI_Node* UI_GetChild(int32_t index) const;
    int32_t UI_GetChildIndex(const UI_Node* child) const;
    // Adds `child` at `index` (-1 or past the end: last), taking a reference;
    // a child of another node leaves it first. Nil, this node or one of its
    // ancestors is refused (false).
    bool UI_AddChild(UI_Node* child, int32_t index = -1);
    // Removes the child and drops the reference (it may be destroyed).
    void UI_RemoveChild(UI_Node* child);
    void UI_RemoveFromParent();
    // The window of the tree this node is in (nil when not in a window).
    UI_Window* UI_GetWindow();

    // --- User data (a widget's node holds its IControlView* here).
    const std::any& GetUserData() const { return fUserData; }
    void SetUserData(std::any data) { fUserData = std::move(data); }

    bool UI_HasKeyboardFocus() const;

    // Only its window sets it, on its root node.
    void SetWindow(UI_Window* window) { fWindow = window; }

protected:
    ~UI_Node() override;

private:
    UI_Node* fParent = nullptr;
    std::vector<UI_Node*> fChildren;  // one reference each
    std::any fUserData;
    UI_Matrix fMatrix;
    RectF fLocalRect;
    bool fShown = true;
    bool fDisabled = false;
    bool fClipToSelf = false;
    UI_Window* fWindow = nullptr;
};

// A node that stands for a sub-view of a window (a panel or a control).
class UI_SubView : public UI_Node {
public:
    UI_SubView() = default;
};

// A node that stands for a platform window of its own (a child window of
// its top-level window). Headless the platform window is the node itself:
// what is drawn into it by other means than the node tree (OpenGL) is
// presented into the top-level window's surface at the node's place.
class OS_Window : public UI_Node {
public:
    // The platform window handle: this node, also before it is in a window
    // (a platform child window exists with its node). `create` is accepted
    // for callers that pass it.
    void* GetPlatformWindow(bool create) const;
    // The platform window of a handle GetPlatformWindow gave; nil for nil.
    static OS_Window* FromPlatformWindow(void* handle) { return static_cast<OS_Window*>(handle); }
    // The size of the platform window in device pixels (its local rectangle
    // times its window's scale factor); 0 x 0 while in no window.
    void GetPixelSize(int32_t* width, int32_t* height) const;
    // Presents device pixels (ARGB32 premultiplied, `stride` bytes a row,
    // the first one the pixel at `rect`'s left-top) into the rectangle
    // {left, top, right, bottom} of the platform window (device pixels):
    // they are copied into the window's surface at the node's place, cut to
    // the node and the window. Answers whether the node is in a window.
    bool PresentPixels(const uint32_t* pixels, int32_t stride, const int32_t rect[4]);
    // Presentations so far (for tests).
    int32_t GetPresentCount() const { return fPresents; }
    // A platform window keeps what was presented into it: the top-level
    // window's paint shows those pixels (within its clip) before the node
    // draws, as a child window's own pixels stay on the screen. Nothing is
    // shown until one presentation covered the whole platform window (and
    // again after a change of its size).
    void ShowPresentedPixels(inkloom::Inkloom* drawer);

private:
    int32_t fPresents = 0;
    std::vector<uint32_t> fPresented;   // device pixels of the node
    int32_t fPresentedWidth = 0, fPresentedHeight = 0;
    bool fPresentedWhole = false;
};

// A node backed by an operating-system view of its own. Headless there is
// no such view: with `receivesEventsFromOS` false the node behaves as a
// sub-view.
class OS_ViewContainer : public OS_Window {
public:
    explicit OS_ViewContainer(bool receivesEventsFromOS = false) : fFromOS(receivesEventsFromOS) {}
    bool UI_ReceivesEventsFromOS() const override { return fFromOS; }

private:
    bool fFromOS;
};

// Process-wide toolkit state (main thread).
class UI_NodeManager {
public:
    // The manager; made on first use (the argument is accepted for callers
    // that pass it).
    static UI_NodeManager* Get(bool create = false);
    UI_Node* GetKeyboardFocus() const { return fFocus.get(); }
    void SetKeyboardFocus(UI_Node* node) { fFocus = WeakPtr<UI_Node>(node); }

    // The gesture capture (toolkit/gesture_capture.h): the manager holds a
    // reference on the capture it is given (nil is refused) and lets go of
    // the one it held. Only one gesture is captured at a time: beginning
    // another ends the held one first.
    void BeginGestureCapture(GestureCapture* capture);
    // The capture held, no reference added; nil when none.
    GestureCapture* GetGestureCapture() const { return fGesture; }
    // Lets the held capture go (its End runs first); `handled` is what the
    // asking event's handling answers, passed on for the callers' sake.
    void EndGestureCapture(bool handled);

private:
    WeakPtr<UI_Node> fFocus;
    GestureCapture* fGesture = nullptr;  // one reference
};

} // namespace qelui::ui
QVHOST_PUBLIC_END
