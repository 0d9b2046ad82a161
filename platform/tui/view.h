// Views and groups: the building blocks of every screen.
//
// A view owns a rectangle of its owner (a group) and draws itself into it with colour indices
// of its own small palette; each index maps to an index of its owner's palette, up to the
// program, whose palette entries are attribute bytes. A group owns its children, keeps them in
// drawing order (the last one is in front) and routes events:
//
//   keys and commands   first to children with kOfPreProcess, then to the current (selected)
//                       child, then to children with kOfPostProcess
//   mouse               to the front-most visible child under the pointer
//   broadcasts          to every child
//
// A handled event is cleared (Event::Clear). Views are destroyed with Destroy(), which takes the
// view out of its owner at once and frees it when the current event has been handled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/backend.h"
#include "platform/tui/event.h"
#include "platform/tui/geometry.h"

namespace tui {

class Group;
class Program;
class View;

// State flags.
enum : std::uint16_t {
  kSfVisible = 0x0001,
  kSfCursorVisible = 0x0002,
  kSfCursorInsert = 0x0004,  // block cursor
  kSfShadow = 0x0008,
  kSfDisabled = 0x0010,
  kSfModal = 0x0020,
  kSfDragging = 0x0040,
};

// Option flags.
enum : std::uint16_t {
  kOfSelectable = 0x0001,
  kOfTopSelect = 0x0002,   // selecting it brings it to the front
  kOfFirstClick = 0x0004,  // the click that selects it is handled too
  kOfPreProcess = 0x0010,
  kOfPostProcess = 0x0020,
  kOfTileable = 0x0040,
  kOfCenterX = 0x0100,
  kOfCenterY = 0x0200,
  kOfCentered = kOfCenterX | kOfCenterY,
};

// How a view follows when its owner changes size.
enum : std::uint8_t {
  kGfGrowLoX = 0x01,
  kGfGrowLoY = 0x02,
  kGfGrowHiX = 0x04,
  kGfGrowHiY = 0x08,
};

inline constexpr std::uint16_t kHcNoContext = 0;
inline constexpr std::uint8_t kErrorAttribute = 0x4F;

// Drawing into the screen for one view: coordinates are the view's own, everything outside the
// clip rectangle is left alone.
class DrawContext {
 public:
  DrawContext(ScreenBuffer* screen, const View* view, Point origin, Rect clip)
      : screen_(screen), view_(view), origin_(origin), clip_(clip) {}

  void Put(int x, int y, std::uint8_t ch, std::uint8_t attr);
  void Fill(const Rect& area, std::uint8_t ch, std::uint8_t attr);
  // Writes code page 437 text; returns the column after it.
  int Text(int x, int y, std::string_view text, std::uint8_t attr);
  // Writes a title with a ~hot~ key: the letters between the tildes in `hot_attr`.
  int HotText(int x, int y, std::string_view text, std::uint8_t attr, std::uint8_t hot_attr);
  // Changes only the attribute of a cell (shadows).
  void Shade(int x, int y, std::uint8_t attr);
  // The attribute for the view's palette index.
  std::uint8_t Color(std::uint8_t index) const;

  ScreenBuffer* screen() const { return screen_; }
  Point origin() const { return origin_; }
  Rect clip() const { return clip_; }

 private:
  ScreenBuffer* screen_;
  const View* view_;
  Point origin_;  // screen position of the view's (0, 0)
  Rect clip_;     // in screen positions
};

// The length of a title without its tildes.
int TitleLength(std::string_view title);
// The hot key letter of a title (upper case, code page 437), or 0.
char HotKeyOf(std::string_view title);
// True when `key` is Alt with the hot key of `title`, or (when `plain` is set) the letter itself.
bool MatchesHotKey(const KeyEvent& key, std::string_view title, bool plain);

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Drawing and events.
  virtual void Draw(DrawContext& context);
  virtual void HandleEvent(Event& event);
  // This view's palette: byte i (from 1) is an index into the owner's palette. Empty means the
  // owner's palette is used as it is.
  virtual std::string_view Palette() const { return {}; }
  // The attribute for a palette index, walked up the owner chain.
  std::uint8_t MapColor(std::uint8_t index) const;
  // Whether the view may end with `command` (e.g. an input line checks its text on OK).
  virtual bool Valid(std::uint16_t command);
  virtual std::uint16_t HelpContext() const;
  // Reacts to a change of its size (the owner's resize, zoom, drag).
  virtual void ChangeBounds(const Rect& bounds);
  // Called when it becomes or stops being the current view of its owner.
  virtual void OnSelected(bool selected);

  // Geometry (relative to the owner).
  const Rect& Bounds() const { return bounds_; }
  Point Origin() const { return bounds_.a; }
  Point Size() const { return bounds_.Size(); }
  Rect Extent() const { return {0, 0, bounds_.Width(), bounds_.Height()}; }
  void MoveTo(Point origin);
  void GrowTo(Point size);
  Point MakeGlobal(Point local) const;
  Point MakeLocal(Point global) const;
  bool MouseInView(Point global) const;

  // State.
  bool GetState(std::uint16_t flag) const { return (state_ & flag) != 0; }
  virtual void SetState(std::uint16_t flag, bool enable);
  std::uint16_t options() const { return options_; }
  void SetOptions(std::uint16_t options) { options_ = options; }
  std::uint8_t grow_mode() const { return grow_mode_; }
  void SetGrowMode(std::uint8_t mode) { grow_mode_ = mode; }
  void SetHelpContext(std::uint16_t context) { help_context_ = context; }
  std::uint16_t OwnHelpContext() const { return help_context_; }
  void SetCursor(Point cursor) { cursor_ = cursor; }
  Point CursorPos() const { return cursor_; }
  void ShowCursor(bool show) { SetState(kSfCursorVisible, show); }
  bool Visible() const { return GetState(kSfVisible); }
  void Show() { SetState(kSfVisible, true); }
  void Hide() { SetState(kSfVisible, false); }

  // Focus: selected views form a chain from the program down; a view is focused when it is on
  // that chain (and so gets the keys).
  void Select();
  bool Selected() const;
  bool Focused() const;

  Group* owner() const { return owner_; }
  Program* program() const;
  // Takes the view out of its owner and frees it after the current event.
  void Destroy();
  // Ends the modal view this view belongs to with `command`.
  void EndModal(std::uint16_t command);
  // Marks the screen for redrawing.
  void DrawView() const;
  bool CommandEnabled(std::uint16_t command) const;
  // Puts a command event into the program's queue (the one pending event).
  void PostCommand(std::uint16_t command, void* info = nullptr) const;
  // Sends a broadcast to `receiver` at once and returns the view that answered by clearing it
  // (its info pointer), or nullptr.
  static void* Message(View* receiver, std::uint16_t what, std::uint16_t command, void* info);

  // Lets the user move (drag_move) or resize the view with the mouse held since `event`, within
  // the owner's extent `limits`, between `min_size` and `max_size`.
  void DragView(Event& event, bool drag_move, const Rect& limits, Point min_size, Point max_size);
  // The same with the keyboard: arrows move, Shift+arrows resize, Enter ends, Esc restores.
  void DragViewByKeyboard(const Rect& limits, Point min_size, Point max_size);

 protected:
  friend class Group;
  Rect bounds_;
  Group* owner_ = nullptr;
  std::uint16_t state_ = kSfVisible;
  std::uint16_t options_ = 0;
  std::uint8_t grow_mode_ = 0;
  std::uint16_t help_context_ = kHcNoContext;
  Point cursor_;
};

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  bool Valid(std::uint16_t command) override;
  std::uint16_t HelpContext() const override;
  void ChangeBounds(const Rect& bounds) override;

  // Inserts a view in front of all others and hands it to the group; returns it.
  template <typename T>
  T* Insert(std::unique_ptr<T> view) {
    T* raw = view.get();
    InsertView(std::move(view));
    return raw;
  }
  // Takes a view out of the group and hands it back.
  std::unique_ptr<View> Remove(View* view);
  // Brings a view to the front.
  void MakeFront(View* view);
  // Sends a view behind all others.
  void MakeBack(View* view);

  View* Current() const { return current_; }
  void SetCurrent(View* view);
  // Selects the next (or previous) selectable view in insertion order.
  void SelectNext(bool backwards);
  // The first view (from the front) for which `test` holds.
  template <typename Test>
  View* FirstThat(Test test) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      if (test(it->get())) return it->get();
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<View>>& Children() const { return children_; }
  // The view under a screen position, from the front; nullptr when none.
  View* ViewAt(Point global) const;

  // Runs `view` (inserted into this group if it has no owner) modally until it ends; returns
  // the command it ended with. A view without owner stays the caller's: it is taken out again
  // and the focus goes back where it was, also when the run ends by an exception.
  std::uint16_t ExecView(View* view);
  // Where a modal run ends.
  std::uint16_t end_state() const { return end_state_; }
  void SetEndState(std::uint16_t command) { end_state_ = command; }

 protected:
  void InsertView(std::unique_ptr<View> view);
  // Lets the children draw (back to front) with their shadows.
  void DrawChildren(DrawContext& context);
  // Event routing to the children.
  void RouteToChildren(Event& event);

  std::vector<std::unique_ptr<View>> children_;  // back to front; insertion order for Tab
  View* current_ = nullptr;
  std::uint16_t end_state_ = 0;
};

}  // namespace tui
