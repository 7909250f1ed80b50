// The scene tree node.  An item holds its children in priority order (not
// owned), its modifiers, handlers and auxiliary items (owned), a position,
// size and priority, state flags, a clip rectangle and a cue, and the drawing
// context its parent handed it last.  The root item updates the tree once a
// frame in priority order, draws it in ascending priority and dispatches
// input from the topmost item down.
//
// Deleting an item that the update or a dispatch may still be iterating is
// never done directly: RemoveSelf queues it with the main root item, which
// deletes it after the update.  Everything here runs on the main thread,
// except construction and destruction, which loading threads do as well.
#pragma once

#include <string>
#include <vector>

#include "scene/Base.h"
#include "scene/DrawContext.h"
#include "scene/ItemLeakDetector.h"
#include "scene/TypeIds.h"
#include "shell/Point.h"
#include "shell/Rect.h"

class EventManager;
class EvtHandler;
class InputEvent;
class ItemLink;
class Modifier;
class RootItem;
class TimeShift;
class XmlData;

namespace ts {
class DebugStream;
}

class Item : public Base, public ItemLeakDetector {
public:
    Item();
    explicit Item(const std::wstring& name);
    // The copy of Clone: see Clone.
    Item(const Item& source);
    Item& operator=(const Item&) = delete;
    // Deletes the handlers, detaches the subtree (deleting its modifiers and
    // auxiliary items, not its children) and leaves the parent.
    ~Item() override;

    bool IsA(int typeId) const override { return typeId == kTypeBase || typeId == kTypeItem; }
    // name [Item] pri=2 pos=12,30 vis=1 size=200x100 [MODAL] [_modifiers[ n ]{...}]
    std::wstring Describe(bool withModifiers) const override;

    // ---- state -------------------------------------------------------
    virtual const std::vector<Item*>& GetChildren() const { return children_; }
    virtual int GetClickID() const { return clickId_; }
    virtual Item* GetTarget() const { return target_; }
    virtual ts::Rect GetClipRect() const { return clipRect_; }
    virtual const std::wstring& GetCue() const { return cue_; }
    // The cached context's origin plus GetPosition.
    virtual ts::Point GetChildOrigin() const;
    virtual int GetHeight() const { return height_; }
    virtual std::vector<Item*>& GetAuxList() { return auxItems_; }
    virtual bool IsModal() const { return modal_; }
    virtual Item* GetParent() const { return parent_; }
    // Each coordinate truncated toward zero.
    virtual ts::Point GetPosition() const;
    virtual ts::PointF GetPositionF() const { return position_; }
    virtual int GetPriority() const { return priority_; }
    virtual ts::Point GetSize() const { return ts::Point(GetWidth(), GetHeight()); }
    // The time of the nearest clock handler on this item or above it.
    virtual int GetTime() const;
    virtual bool IsVisible() const { return visible_; }
    virtual bool IsEnabled() const { return enabled_; }
    virtual bool IsRolledOver() const { return rolledOver_; }
    virtual bool IsPressed() const { return pressed_; }
    virtual bool IsSelected() const { return selected_; }
    virtual int GetContentWidth() const { return GetWidth(); }
    virtual int GetContentHeight() const { return GetHeight(); }
    virtual int GetWidth() const { return width_; }
    virtual int GetX() const;
    virtual int GetY() const;

    virtual void SetClickID(int id) { clickId_ = id; }
    virtual void SetTarget(Item* target) { target_ = target; }
    virtual void SetClipRect(const ts::Rect& rect) { clipRect_ = rect; }
    virtual void SetCue(const std::wstring& cue) { cue_ = cue; }
    virtual void SetClipChildren(bool clip) { clipChildren_ = clip; }
    virtual void SetAcceptMouse(bool accept) { acceptMouse_ = accept; }
    virtual void SetAcceptKeys(bool accept) { acceptKeys_ = accept; }
    virtual void SetAcceptInput(bool accept);
    virtual void SetEventManager(EventManager* manager) { eventManager_ = manager; }
    virtual void SetHeight(int height) { height_ = height; }
    virtual void SetIsOnIgnoresTrans(bool ignores) { isOnIgnoresTrans_ = ignores; }
    virtual void SetSize(const ts::Point& size);
    virtual void SetModal(bool modal) { modal_ = modal; }
    virtual void SetPosition(const ts::Point& position);
    virtual void SetPositionF(const ts::PointF& position) { position_ = position; }
    virtual void MoveBy(const ts::Point& offset);
    // Marks the parent for a re-sort before its next update or draw.
    virtual void SetPriority(int priority);
    virtual void SetVisible(bool visible) { visible_ = visible; }
    virtual void SetEnabled(bool enabled);
    virtual void SetRolledOver(bool rolledOver);
    virtual void SetPressed(bool pressed);
    virtual void SetSelected(bool selected);
    virtual void SetWidth(int width) { width_ = width; }
    virtual void MarkNeedsSort() { needsSort_ = true; }

    bool GetIsOnIgnoresTrans() const { return isOnIgnoresTrans_; }
    bool GetAcceptMouse() const { return acceptMouse_; }
    bool GetAcceptKeys() const { return acceptKeys_; }
    bool GetClipChildren() const { return clipChildren_; }
    bool GetNeedsSort() const { return needsSort_; }
    EventManager* GetEventManager() const { return eventManager_; }
    const DrawContext& GetCachedContext() const { return cachedContext_; }
    const std::vector<Modifier*>& GetModifiers() const { return modifiers_; }
    const std::vector<EvtHandler*>& GetHandlers() const { return handlers_; }

    // ---- structure ---------------------------------------------------
    // Sets the curve (may be null), appends the modifier once, makes this
    // item its target and parent, and starts it.  The item owns it.
    virtual void AddModifier(Modifier* modifier, TimeShift* timeShift);
    // Appends the handler (also a second time) and makes this item its
    // target; its parent stays null.  The item owns it.
    virtual void AddHandler(EvtHandler* handler);
    // Appends a child that is not yet in the list and marks the list for a
    // re-sort; then lets the arrangers among the modifiers lay out again.
    virtual void AddChild(Item* item);
    virtual void CenterInParent(bool horizontal, bool vertical);
    virtual void ClearClipRect() { clipRect_ = ts::Rect(); }
    virtual void OnClick(int button) {}
    // A new item copied from this one, with its children cloned and its
    // modifiers cloned unstarted; handlers and auxiliary items not copied.
    virtual Item* Clone(int arg) const;
    // To the parent (true) adds the position; from the parent subtracts it.
    virtual ts::Point TransformPoint(const ts::Point& point, bool toParent) const;
    virtual void OnCue(Item* source, int a, int b) {}
    virtual void Update();
    // Queues this item for deletion with the main root item.
    virtual void RemoveSelf();
    virtual void OnDoubleClick(int button) {}
    virtual void Draw(const DrawContext& context);
    virtual void DrawChildren(const DrawContext& context);
    virtual void PrintAncestors(ts::DebugStream& out) const;
    virtual void DumpTree(ts::DebugStream& out, int depth, bool withModifiers) const;
    virtual Item* FindChild(const std::wstring& name) const;
    virtual ts::Rect GetScreenClipRect() const;
    virtual Item* FindItem(const std::wstring& name);
    // Pre-order: this item when IsA (typeId), then each child's subtree.
    virtual void CollectItems(std::vector<Item*>& out, int typeId);
    virtual EvtHandler* FindHandler(int typeId) const;
    virtual Item* LookUpItem(const std::wstring& name);
    virtual ts::Rect GetLocalRect() const;
    virtual Modifier* FindModifier(int typeId) const;
    virtual ts::Rect GetRectInParent() const;
    virtual ts::Rect GetRectInNearestActor() const;
    // The translation by the position.
    virtual Matrix4 GetTransform() const;
    virtual ts::Rect GetScreenRect() const;
    virtual ts::Rect GetChildrenBounds(ts::Rect& out, const ts::Rect& accumulator, bool recursive) const;
    // Offers the event to the handlers in list order; true at the first
    // that answers true.
    virtual bool HandleEvent(InputEvent& event);
    virtual bool IsAncestorOf(const Item* item) const;
    virtual bool IsActor() const { return IsA(kTypeActor); }
    // True when `item` is a proper ancestor of this item.
    virtual bool IsDescendantOf(const Item* item) const;
    // The point (main root coordinates) lies inside this item's clip
    // rectangle, or its rectangle for an actor, and likewise for every
    // ancestor.
    virtual bool HitTest(const ts::Point& point) const;
    virtual bool IsOpaqueAt(const ts::Point& point) const { return false; }
    virtual void AddToAuxList(Item* item);
    virtual void ResolveString(std::wstring& out, const std::wstring& text) const;
    virtual void OnAdded() {}
    virtual void OnRemoved() {}
    virtual bool DispatchEvent(InputEvent& event);
    // Forwarded to this item's own clock handler (nothing without one).
    virtual void PauseClock(bool pause);
    virtual void SetClockPaused(bool pause);
    // Deletes the modifiers and auxiliary items of the whole subtree and
    // empties it; children stay allocated.  With detach, leaves the parent.
    virtual void Remove(bool detach);
    virtual void RemoveAllHandlers();
    virtual void RemoveHandler(EvtHandler* handler);
    virtual void RemoveHandlersOfType(int typeId);
    virtual void RemoveChild(Item* item);
    virtual void RemoveModifier(Modifier* modifier);
    virtual void StopModifiers();
    virtual void RemoveModifiersOfType(int typeId);
    virtual void OnStateChanged() {}
    // Ascending priority; equal priorities keep their order.
    virtual void SortChildren();
    virtual void CacheEventManager();
    virtual void SetParent(Item* parent) { parent_ = parent; }
    // The image point placed at the position; (0, 0) unless an actor says
    // otherwise.  Screen rectangles of actors are offset by it.
    virtual ts::Point GetScaledOrigin() const { return ts::Point(0, 0); }

    // ---- XML side: attributes, commands and modifiers from elements ------
    // Applies one attribute; true when the name was understood.  Subclasses
    // handle their own names first and pass the rest down; Item ends the
    // chain.
    virtual bool SetProperty(const std::wstring& name, const std::wstring& value);
    // Runs one command; true when the name was understood.
    virtual bool HandleCommand(const std::wstring& command, XmlData& element);
    // The attributes of the element at "file:element/path".
    virtual void ApplyPropertiesFromPath(const std::wstring& path);
    // The attributes of the element at `path` below `element`.
    virtual void ApplyPropertiesFromChild(XmlData& element, const std::wstring& path);
    // A modifier made by the process-wide modifier factory from the element,
    // given the cue and attached to the target with its "timeShift" curve.
    virtual void AddModifierFromXml(XmlData& element, Item* target, const std::wstring& cue);
    // The target's HandleCommand of the element's "type".
    virtual void CommandFromXml(XmlData& element, Item* target);
    // Every attribute of the element, in document order, to the target's
    // SetProperty; "properties" names an XML resource applied in its place.
    virtual void ApplyProperties(XmlData& element, Item* target);
    // The item named by the attribute ("$this", "$parent", a name looked up
    // from here), else the default.
    virtual Item* ResolveTarget(XmlData& element, const std::wstring& attribute, Item* def);
    // "=(name)": the nearest item of that name in this subtree, then each
    // ancestor's subtree outward, then the main tree; null otherwise.
    virtual Item* ResolveExpression(const std::wstring& value);
    // "$this" and "$parent" become names; anything else is copied.
    virtual void ResolveName(std::wstring& out, const std::wstring& name) const;
    // AddModifier with the curve the process-wide factory makes of the name.
    virtual void AddModifier(Modifier* modifier, const std::wstring& timeShiftName);
    // Starts the XML script at the address ("file:element") on this item:
    // a self-deleting script machine named after the address.  With an
    // empty cue name the script's own "cue" attribute decides whom it
    // notifies when it ends.
    virtual void RunScript(const std::wstring& scriptPath, const std::wstring& cueName);
    // Takes the item out of this item's auxiliary list without deleting it.
    void TakeFromAuxList(Item* item);

    // Nesting of "properties" resources followed before giving up: resources
    // that name each other would otherwise recurse without end.
    static constexpr int kMaxPropertiesDepth = 16;

protected:
    // Clone's second half: clones the children into `copy` and appends
    // unstarted clones of the modifiers.
    void CloneContentsInto(Item* copy, int arg) const;
    void SetCachedContext(const DrawContext& context) { cachedContext_ = context; }

private:
    void ApplyPropertiesNested(XmlData& element, Item* target, int depth);

    friend class RootItem;
    friend class ItemLink;

    void InitDefaults();
    // Takes this item out of the owner lists that still name it (the target's
    // handler or modifier list, the owner's auxiliary list, a deletion
    // queue), so that deleting it in any order leaves no dangling entry.
    void Unlink();

    bool isOnIgnoresTrans_ = false;
    bool modal_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    bool rolledOver_ = false;
    bool pressed_ = false;
    bool needsSort_ = false;
    bool selected_ = false;
    std::vector<Item*> children_;
    int clickId_ = -1;
    int height_ = 0;
    std::vector<Item*> auxItems_;
    std::vector<Modifier*> modifiers_;
    Item* target_ = nullptr;
    EventManager* eventManager_ = nullptr;
    int priority_ = 0;
    DrawContext cachedContext_;
    int width_ = 0;
    std::vector<EvtHandler*> handlers_;
    bool clipChildren_ = false;
    bool acceptMouse_ = true;
    bool acceptKeys_ = true;
    ts::Rect clipRect_;
    std::wstring cue_;
    Item* parent_ = nullptr;
    ts::PointF position_;

    // Bookkeeping of ownership, so that no list keeps a deleted entry.
    Item* auxOwner_ = nullptr;         // the item whose auxiliary list holds this one
    RootItem* deletionQueue_ = nullptr; // the root whose deletion queue holds this one
    Item* modifierOwner_ = nullptr;     // the item whose modifier list holds this one
    Item* handlerOwner_ = nullptr;      // the item whose handler list holds this one
    ItemLink* firstLink_ = nullptr;     // the links naming this item, cleared at destruction
};

// Converts a point between the coordinates of two items of one chain:
// upward from a descendant to an ancestor, or downward (at most 32 levels).
ts::Point ConvertPointInTree(const ts::Point& point, const Item* from, const Item* to, bool upward);
// Spaces: 0 the main root item's, 1 the item's parent's, 2 the item's own.
ts::Point ConvertPoint(const Item* item, const ts::Point& point, int fromSpace, int toSpace);
// The position converted, the size kept.
ts::Rect ConvertRect(const Item* item, const ts::Rect& rect, int fromSpace, int toSpace);
