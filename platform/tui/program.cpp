/*
 * Runs a text-mode application: the root group builds its menu bar, desktop and status line,
 * fetches input, hands it to the modal view and draws the result. An event comes from the put-back
 * slot or the backend in TakeInput; ReadInput redraws first if something is dirty, and GetEvent
 * adds idle work, the fetch hook and the status line. RunModal loops over GetEvent until its view
 * has a nonzero end state, and runs may nest, with modal_ naming the innermost. Views change their
 * state and set dirty_; the drawing itself waits until input is next read. InitScreen has to run
 * before Run, since until then the three part pointers are null.
 */
#include "platform/tui/program.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/text_literal.h"
#include "platform/tui/controls.h"
#include "platform/tui/menus.h"
#include "platform/tui/window.h"

namespace tui {

namespace {

constexpr int kIdleTimeoutMs = 50;
constexpr double kMsPerTick = 1000.0 / 18.2;

// Reads two hex digits at every third position, so exactly one character must separate the pairs.
// With "71 70 " the pairs start at 0 and 3 and the loop ends at 6. The palette literals end in a
// space for this reason: it keeps the stride intact where two literals are joined.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

}  // namespace

std::array<std::string, 3> StandardPalettes() {
  return {
      FromHex("71 70 78 74 20 28 24 17 1F 1A 31 31 1E 71 1F 37 3F 3A 13 13 3E 21 3F 70 7F 7A 13 13 70 7F 7E 70 "
              "7F 7A 13 13 70 70 7F 7E 20 2B 2F 78 2E 70 30 3F 3E 1F 2F 1A 20 72 31 31 30 2F 3E 31 13 38 00 "),
      FromHex("70 70 78 7F 07 07 0F 07 0F 07 70 70 07 70 0F 07 0F 07 70 70 07 70 0F 70 7F 7F 70 07 70 07 0F 70 "
              "7F 7F 70 07 70 70 7F 7F 07 0F 0F 78 0F 78 07 0F 0F 0F 70 0F 07 70 70 70 07 70 0F 07 07 78 00 "),
      FromHex("70 07 07 0F 70 70 70 07 0F 07 70 70 07 70 00 07 0F 07 70 70 07 70 00 70 70 70 07 07 70 07 00 70 "
              "70 70 07 07 70 70 70 0F 07 07 0F 70 0F 70 07 0F 0F 07 70 07 07 70 07 07 07 70 0F 07 07 70 00 "),
  };
}

// Entries count from 1 and bytes from 0, so kMenuNormal (2) reads index 1. The palette is parsed
// once, on the first call.
std::uint8_t StandardColour(PaletteEntry entry) {
  static const std::string colour = StandardPalettes()[0];
  return static_cast<std::uint8_t>(colour[entry - 1]);
}

// ---- Background and Desktop -----------------------------------------------------------------

Background::Background(const Rect& bounds) : View(bounds) { grow_mode_ = kGfGrowHiX | kGfGrowHiY; }

void Background::Draw(DrawContext& context) { context.Fill(Extent(), 0xB0, context.Color(1)); }

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  grow_mode_ = kGfGrowHiX | kGfGrowHiY;
  options_ |= kOfSelectable;
  InsertView(std::make_unique<Background>(Extent()));
}

// Hidden windows and children that are not windows, such as the background, are left out. The
// pointers are borrowed; the desktop still owns the windows.
std::vector<Window*> Desktop::Windows() const {
  std::vector<Window*> windows;
  for (const auto& child : children_) {
    if (auto* window = dynamic_cast<Window*>(child.get()); window != nullptr && window->Visible())
      windows.push_back(window);
  }
  return windows;
}

void Desktop::SelectNextWindow(bool backwards) {
  std::vector<Window*> windows = Windows();
  if (windows.size() < 2) return;
  if (backwards) {
    MakeBack(windows.back());
    Windows().back()->Select();
  } else {
    // The list runs back to front, so front() is the rearmost window: A B C becomes B C A, and
    // repeated calls go round all of them. Select raises only views with kOfTopSelect, so
    // MakeFront follows to cover the others.
    windows.front()->Select();
    MakeFront(windows.front());
  }
}

void Desktop::Tile() {
  std::vector<Window*> tiles;
  for (Window* window : Windows()) {
    if (window->options() & kOfTileable) tiles.push_back(window);
  }
  const int count = static_cast<int>(tiles.size());
  if (count == 0) return;
  // As square a grid as possible, more rows than columns on a wide screen's tall windows.
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  // Rounded up so that all windows fit. Five windows give 3 columns and 2 rows: two full columns
  // and a last one holding a single window.
  int rows = (count + columns - 1) / columns;
  const Rect area = Extent();
  for (int i = 0; i < count; ++i) {
    const int column = i / rows;
    // The last column holds what is left over, and its windows share the full height, so no hole
    // remains.
    const int rows_here = column == columns - 1 ? count - column * rows : rows;
    const int row = i % rows;
    // Multiplying before dividing makes one column's right edge equal the next one's left edge. A
    // width of 80 in 3 columns is cut at 26 and 53, with the rounding spread over the columns.
    const int x0 = area.Width() * column / columns;
    const int x1 = area.Width() * (column + 1) / columns;
    const int y0 = area.Height() * row / rows_here;
    const int y1 = area.Height() * (row + 1) / rows_here;
    tiles[i]->ChangeBounds({x0, y0, x1, y1});
  }
}

void Desktop::Cascade() {
  std::vector<Window*> tiles;
  for (Window* window : Windows()) {
    if (window->options() & kOfTileable) tiles.push_back(window);
  }
  const Rect area = Extent();
  const int count = static_cast<int>(tiles.size());
  // All windows reach to the lower right corner; only the upper left one moves in, by one cell per
  // window from the back. The top line and left column of each window behind thus stay uncovered.
  for (int i = 0; i < count; ++i) tiles[i]->ChangeBounds({i, i, area.b.x, area.b.y});
}

void Desktop::HandleEvent(Event& event) {
  // The children go first, so a window may use up one of these commands itself. A command that is
  // not listed below leaves uncleared, for the caller to handle.
  Group::HandleEvent(event);
  if (event.what != kEvCommand) return;
  switch (event.message.command) {
    case kCmNext: SelectNextWindow(false); break;
    case kCmPrev: SelectNextWindow(true); break;
    case kCmTile: Tile(); break;
    case kCmCascade: Cascade(); break;
    default: return;
  }
  event.Clear();
}

// ---- Program --------------------------------------------------------------------------------

Program::Program(Backend& backend)
    : Group({{0, 0}, LayoutSize(backend.Size())}), backend_(backend), screen_(LayoutSize(backend.Size())) {
  palettes_ = StandardPalettes();
  // Index into palettes_: the colour set, or the monochrome one when the backend has no colours.
  // The black-and-white set is in use only after SetPaletteKind(1).
  palette_kind_ = backend.HasColours() ? 0 : 2;
}

// Frees the views while the members of Program still exist; the destructor of Group would do it
// only after they are gone. The graveyard comes last, so it also takes views handed over while the
// children are being destroyed.
Program::~Program() {
  current_ = nullptr;
  children_.clear();
  graveyard_.clear();
}

void Program::InitScreen() {
  const Rect all = Extent();
  menu_bar_ = Insert(CreateMenuBar({0, 0, all.b.x, 1}));
  status_line_ = Insert(CreateStatusLine({0, all.b.y - 1, all.b.x, all.b.y}));
  desktop_ = Insert(CreateDesktop({0, 1, all.b.x, all.b.y - 1}));
  // The desktop is inserted last but has to be drawn first, so that the menu bar and status line
  // lie over it. On 80 x 25 it covers rows 1 to 23, between the menu bar in row 0 and the status
  // line in row 24.
  MakeBack(desktop_);
}

std::unique_ptr<MenuBar> Program::CreateMenuBar(const Rect& bounds) {
  return std::make_unique<MenuBar>(bounds, Menu{});
}

std::unique_ptr<StatusLine> Program::CreateStatusLine(const Rect& bounds) {
  return std::make_unique<StatusLine>(bounds, std::vector<StatusDef>{});
}

std::unique_ptr<Desktop> Program::CreateDesktop(const Rect& bounds) { return std::make_unique<Desktop>(bounds); }

void Program::SetCommand(std::uint16_t command, bool enabled) {
  // Setting the state a command already has causes neither a broadcast nor a redraw. The bitset
  // holds the disabled commands, so a command nobody has touched is enabled.
  if (disabled_[command] == !enabled) return;
  disabled_[command] = !enabled;
  commands_changed_ = true;
  Invalidate();
}

void Program::Idle() {
  if (commands_changed_) {
    // Cleared before the broadcast: a handler that changes a command sets the flag again and gets
    // another broadcast at the next idle time. Several changes made before that are reported by
    // one broadcast.
    commands_changed_ = false;
    Event changed = Event::Broadcast(kCmCommandSetChanged);
    HandleEvent(changed);
  }
}

Point Program::LayoutSize(Point terminal) {
  // Each axis is raised on its own: a terminal of 60 x 40 is laid out as 80 x 40.
  return {std::max(terminal.x, kMinimumSize.x), std::max(terminal.y, kMinimumSize.y)};
}

bool Program::TerminalTooSmall() const {
  const Point size = backend_.Size();
  return size.x < kMinimumSize.x || size.y < kMinimumSize.y;
}

void Program::PresentSizeNote() {
  using namespace text_literals;
  const Point size = backend_.Size();
  // The note has a buffer of the terminal's real size, as screen_ keeps at least the minimum size.
  // A reported size of 0 still gives a buffer of one cell, while the loops below stay within the
  // real size and write nothing.
  ScreenBuffer note({std::max(size.x, 1), std::max(size.y, 1)});
  const std::string text = "Das Terminal ist zu klein. Bitte auf mindestens "_cp.str() +
                           std::to_string(kMinimumSize.x) + " x " + std::to_string(kMinimumSize.y) +
                           " Zeichen vergrößern (jetzt "_cp.str() + std::to_string(size.x) + " x " +
                           std::to_string(size.y) + ").";
  const std::vector<std::string> lines = StaticText::Layout(text, size.x);
  for (int y = 0; y < static_cast<int>(lines.size()) && y < size.y; ++y) {
    for (int x = 0; x < static_cast<int>(lines[y].size()) && x < size.x; ++x) {
      note.At({x, y}).ch = static_cast<std::uint8_t>(lines[y][x]);
    }
  }
  backend_.Present(note, {0, 0}, false);
  dirty_ = false;
}

void Program::CheckScreenSize() {
  const Point size = LayoutSize(backend_.Size());
  if (size == Size()) return;
  ChangeBounds({{0, 0}, size});  // the parts follow by their grow modes
}

void Program::Draw(DrawContext& context) { DrawChildren(context); }

// Brings size, status line and buffer up to date, in this order, before drawing: the layout must
// be final when the buffer takes its size, and the status line needs the present help context. On
// a terminal that is too small only the note is shown, and the views keep their bounds.
void Program::Redraw() {
  if (TerminalTooSmall()) {
    PresentSizeNote();
    return;
  }
  CheckScreenSize();
  if (status_line_ != nullptr) status_line_->Update(HelpContext());
  screen_.Resize(Size());
  DrawContext context(&screen_, this, {0, 0}, Extent());
  Draw(context);
  // The cursor of the focused view, if it shows one.
  View* focused = this;
  // Follows the current child from group to group down to a view that is no group, or to a group
  // without a current child.
  while (auto* group = dynamic_cast<Group*>(focused)) {
    if (group->Current() == nullptr) break;
    focused = group->Current();
  }
  const bool cursor_visible = focused->GetState(kSfCursorVisible);
  backend_.Present(screen_, focused->MakeGlobal(focused->CursorPos()), cursor_visible);
  dirty_ = false;
}

void Program::ApplyMouseSettings(Event& event) {
  if (!(event.what & kEvMouse)) return;
  // Exchanges the buttons only when exactly one of the two is down. The XOR would turn none into
  // both and both into none.
  if (mouse_.buttons_reversed && (event.mouse.buttons & (kLeftButton | kRightButton)) &&
      (event.mouse.buttons & (kLeftButton | kRightButton)) != (kLeftButton | kRightButton)) {
    event.mouse.buttons ^= kLeftButton | kRightButton;
  }
  if (event.what != kEvMouseDown) return;
  const std::uint64_t now = backend_.NowMs();
  // A double click needs the same buttons in the same cell within the time limit; 8 ticks come to
  // 439 ms. Buttons are compared after the exchange, as they are also stored.
  event.mouse.double_click = event.mouse.buttons == last_press_buttons_ && event.mouse.where == last_press_where_ &&
                             now - last_press_ms_ <= static_cast<std::uint64_t>(mouse_.double_click_ticks * kMsPerTick);
  // A double click does not start the next one.
  last_press_ms_ = event.mouse.double_click ? 0 : now;
  last_press_where_ = event.mouse.where;
  last_press_buttons_ = event.mouse.buttons;
}

Event Program::ReadInput(int timeout_ms) {
  // A put-back event is delivered without redrawing first; the screen stays dirty until a read
  // finds the slot empty.
  if (!has_pending_ && dirty_) Redraw();
  return TakeInput(timeout_ms);
}

Event Program::TakeInput(int timeout_ms) {
  if (has_pending_) {
    // The put-back event returns as it is. Passing it through ApplyMouseSettings again would
    // exchange its buttons a second time.
    has_pending_ = false;
    return pending_;
  }
  Event event = backend_.Poll(timeout_ms);
  // Keys and mouse events are dropped here while the note is shown; other kinds of event still
  // pass.
  if (TerminalTooSmall() && (event.what & (kEvKeyDown | kEvMouse))) return {};
  ApplyMouseSettings(event);
  return event;
}

Event Program::PollEvent() { return TakeInput(0); }

Event Program::GetRawEvent() { return ReadInput(kIdleTimeoutMs); }

Event Program::GetEvent() {
  // Nothing is queued: the idle work (command states) is done before waiting, so that a key
  // typed at once after a change already meets the new states.
  if (!has_pending_) Idle();
  Event event = ReadInput(kIdleTimeoutMs);
  // Nothing came within the timeout, so the idle work runs again; a derived Idle is therefore
  // called repeatedly during a long wait.
  if (event.what == kEvNothing) {
    Idle();
    return event;
  }
  OnEventFetched(event);
  // The status line sees keys first, and clicks on it, also while a dialog runs.
  if (status_line_ != nullptr &&
      (event.what == kEvKeyDown || (event.what == kEvMouseDown && status_line_->MouseInView(event.mouse.where)))) {
    // The caller gets whatever the status line leaves of the event, which may be nothing.
    status_line_->HandleEvent(event);
  }
  return event;
}

namespace {

// Makes `view` the modal view for one run and puts the previous one back on every way out of
// it, an exception included.
class ModalScope {
 public:
  ModalScope(Group** modal, Group* view) : modal_(modal), saved_(*modal), view_(view) {
    *modal_ = view_;
    // EndModal looks for this flag on its way up the owners, so it must be set before the run
    // handles events.
    view_->SetState(kSfModal, true);
  }
  ~ModalScope() {
    view_->SetState(kSfModal, false);
    *modal_ = saved_;
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  Group** modal_;
  Group* saved_;
  Group* view_;
};

}  // namespace

std::uint16_t Program::RunModal(Group* view) {
  const ModalScope scope(&modal_, view);
  // Clears the result of an earlier run, which would end this one at once. As 0 means still
  // running, a command of 0 cannot end a run.
  view->SetEndState(0);
  while (view->end_state() == 0) {
    Event event = GetEvent();
    if (event.what == kEvNothing) {
      // The program's own loop simply ends when a test's script does; a dialog is cancelled.
      if (view == this ? InputExhausted() : WaitEndsForLackOfInput()) {
        view->SetEndState(view == this ? kCmQuit : kCmCancel);
      }
    } else if ((event.what & kEvMouse) && view != this && !view->MouseInView(event.mouse.where)) {
      // Outside a modal window the mouse does nothing.
    } else {
      view->HandleEvent(event);
    }
    // A view may destroy itself while it handles an event, so views given to DisposeLater are
    // freed only here, after HandleEvent has returned.
    graveyard_.clear();
    Invalidate();
  }
  return view->end_state();
}

bool Program::WaitEndsForLackOfInput() {
  if (!InputExhausted()) return false;
  backend_.RanOutWhileWaiting();
  return true;
}

std::uint16_t Program::Run() { return RunModal(this); }

void Program::HandleEvent(Event& event) {
  // Alt+digit selects the window with that number.
  if (event.what == kEvKeyDown && event.key.code > kKeyAlt0 && event.key.code <= kKeyAlt0 + 9) {
    // The digit itself travels in the info pointer: Alt+3 sends 3. Alt+0 is left out by the range
    // check above.
    Event select = Event::Broadcast(kCmSelectWindowNum,
                                    reinterpret_cast<void*>(static_cast<std::intptr_t>(event.key.code - kKeyAlt0)));
    if (desktop_ != nullptr) desktop_->HandleEvent(select);
    // A cleared broadcast means that a window took the number. Otherwise the key goes on to the
    // views like any other.
    if (select.what == kEvNothing) {
      event.Clear();
      return;
    }
  }
  Group::HandleEvent(event);
  // Tested after the children have seen the command, so one of them may use it up. Valid then asks
  // them in turn, and a single refusal keeps the program running.
  if (event.what == kEvCommand && event.message.command == kCmQuit && Valid(kCmQuit)) {
    EndModal(kCmQuit);
    event.Clear();
  }
}

std::uint16_t Program::HelpContext() const {
  // An open menu takes precedence over the focus chain; Redraw passes the result on to the status
  // line.
  if (menu_bar_ != nullptr && menu_bar_->Open()) return menu_bar_->HelpContext();
  return Group::HelpContext();
}

void Program::Suspend() { backend_.Suspend(); }

void Program::Resume() {
  backend_.Resume();
  // The terminal may show something else by now, so everything has to be drawn again.
  Invalidate();
}

}  // namespace tui
