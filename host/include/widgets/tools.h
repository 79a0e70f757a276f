#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Tools, the toolbox and event watchers.
//
// A tool is a boss carrying ITool. The session's toolbox knows every class
// whose definition carries ITool; it makes one tool of each class when first
// asked. Tools are grouped by their tool type (GetToolType): for each type
// one tool is active. Until a tool of a type is made active, the type's own
// class (a tool whose class is the type) counts as the active one.
//
// - Making a tool active deselects the one before (it becomes the previous
//   tool of its type) and selects the new one; a tool whose kind flags say
//   it is a selection tool becomes the last selection tool.
// - The host's own tool classes (kHostToolClasses) are defined by the host,
//   each with a tracker that does nothing, registered for presses in a
//   layout view (kLayoutViewTrackerContext, tracking/tracking.h).
// - Event watchers see every event a window dispatches, before any tracker
//   or widget, while they watch; a watcher that answers true takes the event.
// - Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "win/windows.h"

class IEvent;
class IZQStream;

// Host-chosen (tools: 0xF0F500-0xF0F5FF).
constexpr ZQIID IID_ITOOL{0xF0F501};
constexpr ZQIID IID_ITOOLBOXUTILS{411};
constexpr ZQIID IID_IEVENTWATCHER{266};
// The tool's command permission (whether, given the event's value, the
// Command key may lend the pointer to the selection tools) and whether it
// checks the active layer.
constexpr ZQIID IID_ITOOLCOMMANDPERMISSION{1704};
constexpr ZQIID IID_ITOOLLAYERPOLICY{32769};
constexpr ImplementationID kHostToolImpl{0xF0F501};
constexpr ImplementationID kHostToolboxUtilsImpl{0xF0F502};
constexpr ImplementationID kHostToolboxStateImpl{0xF0F503};
// A plain tool and a selection tool of the host's tool base, for tool
// classes whose own tool is not there yet (its name: its class's).
constexpr ImplementationID kHostSelectionToolImpl{0xF0F504};

// The tool type of the main toolbox's tools (the selection tool's class).
constexpr ClassID kMainToolType{118800};

// Each change of a type's active tool is told on the tool manager's subject
// (this interface of the utilities boss): message kToolChangedMessage on
// protocol IID_ITOOLCHANGE, the newly active ITool as the changed-by object,
// after the old tool is deselected and the new one selected.
constexpr ZQIID IID_ITOOLCHANGE{296};
constexpr ClassID kToolChangedMessage{321};
constexpr ZQIID IID_ITOOLMANAGERSUBJECT{0xF0F505};

// Kind flags of a tool (CTool's constructor).
enum ToolKind : uint32_t {
    kToolKindPlain = 0x1,
    kToolKindCreation = 0x8,
    kToolKindSelection = 0x200,
    kToolKindText = 0x400,
    kToolKindTemporary = 0x1000,
};

class ITool : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITOOL;
    // The toolbox made the tool.
    virtual void Init() = 0;
    // The tool became active, or stopped being active.
    virtual void Select() = 0;
    virtual void Deselect() = 0;
    virtual bool16 IsSelected() const = 0;
    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual ClassID GetToolType() const = 0;
    virtual bool16 IsCreationTool() const = 0;
    virtual bool16 IsTextTool() const = 0;
    virtual bool16 IsSelectionTool() const = 0;
    // Whether the kind flags hold every bit of `property`.
    virtual bool16 HasProperty(uint32_t property) const = 0;
    virtual uint32_t GetKindFlags() const = 0;
    virtual ActionID GetActionID() const = 0;
    virtual int32 GetScriptID() const = 0;
    virtual std::string GetToolHint() const = 0;
    virtual void SetToolHint(const std::string& hint) = 0;
    // The user asked for the tool's options (a double click on its
    // button).
    virtual void DisplayOptions() = 0;
    // The tool-box button InitWidget made (0 and an empty frame until then).
    virtual WidgetID GetButtonWidgetID() const = 0;
    virtual ZQRect GetButtonFrame() const = 0;
};

// The host's tool base: type and kind flags as constructed, the name its
// class's definition gives (until SetName).
class CTool : public CZQUnknown<ITool>, public qvh::HostAllocated {
public:
    // `kindFlags` (ToolKind bits); `creation` and `text` add those kinds.
    CTool(IZQUnknown* boss, uint32_t kindFlags, bool16 creation = 0, bool16 text = 0);
    void Init() override {}
    void Select() override { fSelected = 1; }
    void Deselect() override { fSelected = 0; }
    bool16 IsSelected() const override { return fSelected; }
    std::string GetName() const override { return fName; }
    void SetName(const std::string& name) override { fName = name; }
    ClassID GetToolType() const override { return fToolType; }
    bool16 IsCreationTool() const override { return (fKind & kToolKindCreation) ? 1 : 0; }
    bool16 IsTextTool() const override { return (fKind & kToolKindText) ? 1 : 0; }
    bool16 IsSelectionTool() const override { return (fKind & kToolKindSelection) ? 1 : 0; }
    bool16 HasProperty(uint32_t property) const override { return (fKind & property) == property ? 1 : 0; }
    uint32_t GetKindFlags() const override { return fKind; }
    ActionID GetActionID() const override { return fAction; }
    int32 GetScriptID() const override { return 0; }
    std::string GetToolHint() const override { return fHint; }
    void SetToolHint(const std::string& hint) override { fHint = hint; }
    void DisplayOptions() override {}
    WidgetID GetButtonWidgetID() const override { return fButton; }
    ZQRect GetButtonFrame() const override { return fButtonFrame; }
    // Hint text from up to six parts, joined by spaces (empty parts left out).
    static std::string BuildHintString(const std::string& a, const std::string& b = {}, const std::string& c = {},
                                       const std::string& d = {}, const std::string& e = {},
                                       const std::string& f = {});
    // The same from six translation keys, each translated first (a key the
    // translation table lacks stands for itself).
    static std::string BuildHintStringFromKeys(const std::string& a, const std::string& b, const std::string& c,
                                               const std::string& d, const std::string& e, const std::string& f);
    // The tool-box button: its widget ID and frame (the host's default
    // button frame when `frame` is nil). `arg` and `plugin` name the
    // resource the button's icon comes from.
    void InitWidget(WidgetID widget, int32 arg, PluginID plugin, const ZQRect* frame);
    // The host's default frame of a tool-box button.
    static constexpr ZQRect kDefaultButtonFrame{0, 0, 24, 24};
    // The base's persistent state: the name, the hint and the action.
    void ReadWrite(IZQStream* stream, ImplementationID id);

protected:
    ClassID fToolType = kMainToolType;
    uint32_t fKind;
    ActionID fAction{0};
    std::string fName;
    std::string fHint;
    bool16 fSelected = 0;
    WidgetID fButton{0};
    ZQRect fButtonFrame{0, 0, 0, 0};
};

// IID_ITOOLCOMMANDPERMISSION on a tool: whether a press with Command held may lend the pointer to
// the selection tools.
class IToolCommandPermission : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITOOLCOMMANDPERMISSION;
    // Asked with the event's value (IEventValueUtils, widgets/input_services.h).
    virtual bool16 AllowsCommandOverride(int16 eventValue) = 0;
};

// IID_ITOOLLAYERPOLICY on a creation tool: whether a press checks that the active layer can
// take new items.
class IToolLayerPolicy : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITOOLLAYERPOLICY;
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    // False skips the check.
    virtual bool16 ChecksActiveLayer() = 0;
};

// 411 on the utilities boss: the session's toolbox.
class IToolboxUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITOOLBOXUTILS;
    // Makes the tool of `toolClass` the active tool of its type;
    // false when no such tool exists.
    virtual bool16 SetActiveTool(ClassID toolClass) = 0;
    // The active tool of `toolType`, with a reference; nil when none.
    virtual ITool* QueryActiveTool(ClassID toolType) = 0;
    // The tool of `toolType` that was active before the active one.
    virtual ITool* QueryPreviousTool(ClassID toolType) = 0;
    // The selection tool that was active last (the main type's
    // selection tool when none has been).
    virtual ITool* QueryLastSelectionTool() = 0;
    // The class of the view whose window is active (told by the view).
    virtual void SetActiveViewClass(ClassID viewClass) = 0;
    // The tool whose class is `toolClass`, with a reference; nil when
    // no defined class carries ITool.
    virtual ITool* QueryTool(ClassID toolClass) = 0;
    virtual ClassID GetActiveViewClass() const = 0;
    // Every tool class the toolbox knows, in definition order.
    virtual std::vector<ClassID> GetToolClasses() const = 0;
};

// 266: sees events before anything else while it watches.
class IEventWatcher : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IEVENTWATCHER;
    // True takes the event (nothing else sees it).
    virtual bool16 WatchEvent(IEvent* event) = 0;
    virtual void StartWatching() = 0;
    virtual void StopWatching() = 0;
    virtual bool16 IsWatching() const = 0;
};

// The watcher base: watches the event kinds of `mask` (bit 1 << kind; ~0:
// every kind).
class CEventWatcher : public CZQUnknown<IEventWatcher>, public qvh::HostAllocated {
public:
    CEventWatcher(IZQUnknown* boss, uint64_t mask = ~uint64_t{0});
    ~CEventWatcher() override;
    bool16 WatchEvent(IEvent*) override { return 0; }
    void StartWatching() override;
    void StopWatching() override;
    bool16 IsWatching() const override { return fWatching; }
    uint64_t GetEventMask() const { return fMask; }

protected:
    uint64_t fMask;
    bool16 fWatching = 0;
};

// A watcher of the pointer at rest over the windows: told of every move of
// the pointer while no button is held (the X11 window's and a played
// script's moves alike), as the move arrives, before the widgets see it. It
// never takes the event. The delay MouseIdle answers is how long the pointer may rest
// before the watcher is asked again; the host asks on the next move.
class CIdleMouseWatcher : public CEventWatcher {
public:
    explicit CIdleMouseWatcher(IZQUnknown* boss);
    bool16 WatchEvent(IEvent* event) override;
    // The pointer rests at `global` (screen pixels); answers a delay in ms.
    virtual int32 MouseIdle(const POINT& global) = 0;
    // Where the pointer was when watching started.
    POINT StartingMousePoint() const { return fStart; }
    void StartWatching() override;

private:
    POINT fStart{0, 0};
};

// The host's own tool classes and their names.
struct HostToolClass {
    ClassID toolClass;
    const char* name;
};
extern const std::vector<HostToolClass> kHostToolClasses;

QVHOST_PUBLIC_END
