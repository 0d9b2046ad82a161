/*
 * Draws framed windows and handles closing, zooming, dragging, focus and modal dialogs. A Window
 * is a Group whose first child is a Frame. The frame paints border, title and icons from the
 * window's flags and state, and turns mouse presses on the border into calls to the window's
 * Close, Zoom and DragView. Commands and keys reach Window::HandleEvent, which lets the children
 * go first and acts on what they leave. Dialog then adds its own step for Esc, Enter and the
 * commands that end a modal run.
 */
#include "platform/tui/window.h"

#include "platform/tui/program.h"

namespace tui {

namespace {

// Frame characters: corners, lines and the close and zoom icons.
struct FrameChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FrameChars kDoubleFrame = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};  // ╔ ╗ ╚ ╝ ═ ║
constexpr FrameChars kSingleFrame = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};  // ┌ ┐ └ ┘ ─ │
constexpr std::uint8_t kCloseIcon = 0xFE;                                  // ■
constexpr std::uint8_t kZoomIcon = 0x18;                                   // ↑
constexpr std::uint8_t kUnzoomIcon = 0x12;                                 // ↕

// Lower limit for both mouse and keyboard resizing. At 16 columns an active window with both icons
// and a number has no room for a title: 7 - 5 - 2 = 0 in Frame::Draw.
constexpr Point kMinWindowSize = {16, 6};

}  // namespace

// ---- Frame ----------------------------------------------------------------------------------

Frame::Frame(const Rect& bounds) : View(bounds) { grow_mode_ = kGfGrowHiX | kGfGrowHiY; }

// Null when the frame has no owner or its owner is not a Window, so callers check before use.
Window* Frame::window() const { return dynamic_cast<Window*>(owner_); }

void Frame::Draw(DrawContext& context) {
  Window* win = window();
  const bool active = win != nullptr && (win->Active() || win->GetState(kSfModal));
  const bool dragging = win != nullptr && win->GetState(kSfDragging);
  // A window being dragged switches to single lines but keeps its active colours.
  const FrameChars& c = active && !dragging ? kDoubleFrame : kSingleFrame;
  const std::uint8_t frame = context.Color(active ? 3 : 1);
  const std::uint8_t title = context.Color(active ? 4 : 2);
  const std::uint8_t icons = context.Color(5);
  const int w = Size().x;
  const int h = Size().y;
  context.Fill(Extent(), ' ', frame);
  for (int x = 1; x < w - 1; ++x) {
    context.Put(x, 0, c.horizontal, frame);
    context.Put(x, h - 1, c.horizontal, frame);
  }
  for (int y = 1; y < h - 1; ++y) {
    context.Put(0, y, c.vertical, frame);
    context.Put(w - 1, y, c.vertical, frame);
  }
  context.Put(0, 0, c.top_left, frame);
  context.Put(w - 1, 0, c.top_right, frame);
  context.Put(0, h - 1, c.bottom_left, frame);
  context.Put(w - 1, h - 1, c.bottom_right, frame);
  if (win == nullptr) return;

  // The top row is shared out from both ends, the title getting what is left. With w = 40, both
  // icons and a number: zoom takes 35 to 37, the digit 33, right_end ends at 31 and left_end at 5,
  // so the title may have 24 characters.
  int right_end = w - 2;
  if (active && (win->flags() & kWfZoom)) {
    context.Text(w - 5, 0, "[ ]", icons);
    context.Put(w - 4, 0, win->Zoomed() ? kUnzoomIcon : kZoomIcon, icons);
    right_end = w - 6;
  }
  if (win->number() > 0 && win->number() < 10) {
    context.Put(right_end - 1, 0, static_cast<std::uint8_t>('0' + win->number()), frame);
    right_end -= 3;
  }
  int left_end = 1;
  if (active && (win->flags() & kWfClose)) {
    context.Text(2, 0, "[ ]", icons);
    context.Put(3, 0, kCloseIcon, icons);
    left_end = 5;
  }
  const int room = right_end - left_end - 2;
  const std::string text = win->Title(room);
  if (!text.empty() && room > 0) {
    // Centred with its two padding blanks, but pushed right when that would run into the close
    // icon.
    const int x = std::max(left_end + 1, (w - static_cast<int>(text.size()) - 2) / 2);
    context.Text(x, 0, " " + text + " ", title);
  }
  if (active && (win->flags() & kWfGrow)) {
    context.Put(w - 2, h - 1, c.horizontal, icons);
    context.Put(w - 1, h - 1, c.bottom_right, icons);
  }
}

void Frame::HandleEvent(Event& event) {
  View::HandleEvent(event);
  Window* win = window();
  if (win == nullptr || event.what != kEvMouseDown) return;
  const Point local = MakeLocal(event.mouse.where);
  const int w = Size().x;
  Rect limits = win->owner() != nullptr ? win->owner()->Extent() : Extent();
  Point min_size, max_size;
  win->SizeLimits(&min_size, &max_size);
  if (local.y == 0) {
    // The columns tested here and for zoom must match where Draw puts the icons. Close is tested
    // first, so a double click there does not zoom.
    if ((win->flags() & kWfClose) && local.x >= 2 && local.x <= 4) {
      win->Close();
    } else if ((win->flags() & kWfZoom) && (event.mouse.double_click || (local.x >= w - 5 && local.x <= w - 3))) {
      win->Zoom();
    } else if (win->flags() & kWfMove) {
      win->DragView(event, true, limits, min_size, max_size);
    }
    // A press on the top row is used up even when no flag allows an action. The frame still exists
    // after Close, as Destroy frees views only once the current event is handled.
    event.Clear();
  } else if (local.y == Size().y - 1 && local.x >= w - 2 && (win->flags() & kWfGrow)) {
    win->DragView(event, false, limits, min_size, max_size);
    event.Clear();
  }
}

// ---- Window ---------------------------------------------------------------------------------

Window::Window(const Rect& bounds, std::string title, int number)
    : Group(bounds), title_(std::move(title)), number_(number) {
  options_ |= kOfSelectable | kOfTopSelect | kOfTileable;
  state_ |= kSfShadow;
  grow_mode_ = 0;
  // Inserted first, so it lies behind later children: its fill does not paint over them, and it
  // gets only the mouse presses they don't cover. The group owns it; frame_ just points to it.
  frame_ = Insert(std::make_unique<Frame>(Extent()));
  frame_->SetGrowMode(kGfGrowHiX | kGfGrowHiY);
}

std::string_view Window::Palette() const {
  static constexpr std::string_view kPalettes[] = {
      "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", "\x10\x11\x12\x13\x14\x15\x16\x17", "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"};
  // palette_kind_ is not range checked and must be 0 to 2. In kind 0, index 3 gives 0x0A, an index
  // into the owner's palette.
  return kPalettes[palette_kind_];
}

void Window::Draw(DrawContext& context) { DrawChildren(context); }

std::string Window::Title(int max_length) const {
  // A negative length must be caught before the cast, which would make it huge and return the
  // whole title.
  return max_length <= 0 ? std::string() : title_.substr(0, static_cast<std::size_t>(max_length));
}

// No flag records zooming: a window dragged to fill its owner counts as zoomed too.
bool Window::Zoomed() const { return owner_ != nullptr && bounds_ == owner_->Extent(); }

void Window::SizeLimits(Point* min_size, Point* max_size) const {
  *min_size = kMinWindowSize;
  *max_size = owner_ != nullptr ? owner_->Size() : Size();
}

void Window::Zoom() {
  if (owner_ == nullptr) return;
  if (Zoomed()) {
    ChangeBounds(zoom_rect_);
  } else {
    // Must be saved before ChangeBounds overwrites bounds_, or the next Zoom could not restore the
    // old place.
    zoom_rect_ = bounds_;
    ChangeBounds(owner_->Extent());
  }
}

void Window::Close() {
  // A modal window ends its run with cancel and leaves removal to whoever ran it; otherwise Valid
  // can refuse the close.
  if (GetState(kSfModal)) {
    EndModal(kCmCancel);
  } else if (Valid(kCmClose)) {
    Destroy();
  }
}

void Window::OnSelected(bool selected) {
  Group::OnSelected(selected);
  // Gives the keys a child to go to, while a child that was already current keeps the focus.
  if (selected && current_ == nullptr) SelectNext(false);
}

void Window::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.what == kEvCommand) {
    switch (event.message.command) {
      case kCmClose:
        // Without the matching flag the command stays uncleared, so others can still handle it.
        if (!(flags_ & kWfClose)) return;
        event.Clear();
        Close();
        return;
      case kCmZoom:
        if (!(flags_ & kWfZoom)) return;
        Zoom();
        break;
      case kCmResize: {
        if (!(flags_ & (kWfMove | kWfGrow)) || owner_ == nullptr) return;
        Point min_size, max_size;
        SizeLimits(&min_size, &max_size);
        DragViewByKeyboard(owner_->Extent(), min_size, max_size);
        break;
      }
      default: return;
    }
    event.Clear();
  } else if (event.what == kEvBroadcast && event.message.command == kCmSelectWindowNum &&
             reinterpret_cast<std::intptr_t>(event.message.info) == number_ && number_ > 0) {
    Select();
    event.Clear();
  } else if (event.what == kEvKeyDown && event.key.code == kKeyTab) {
    SelectNext(false);
    event.Clear();
  } else if (event.what == kEvKeyDown && event.key.code == kKeyShiftTab) {
    SelectNext(true);
    event.Clear();
  }
}

// ---- Dialog ---------------------------------------------------------------------------------

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title), kNoWindowNumber) {
  flags_ = kWfMove | kWfClose;
  palette_kind_ = kGrayWindow;
  options_ &= ~kOfTileable;
}

std::string_view Dialog::Palette() const {
  static constexpr char kDialog[] =
      "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
      "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";
  // The explicit length leaves out the literal's closing zero byte, so indices 1 to 32 map to 0x20
  // to 0x3F.
  return {kDialog, 32};
}

// Cancel skips the children's checks, so bad input cannot keep a dialog open.
bool Dialog::Valid(std::uint16_t command) { return command == kCmCancel || Window::Valid(command); }

void Dialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  if (event.what == kEvKeyDown) {
    if (event.key.code == kKeyEsc) {
      // Rewritten in place, so the command test below sees Esc as a cancel.
      event = Event::Command(kCmCancel);
    } else if (event.key.code == kKeyEnter) {
      event = Event::Broadcast(kCmDefault);
      Group::HandleEvent(event);
      // Enter is used up whether or not a child answered the broadcast.
      event.Clear();
      return;
    } else {
      return;
    }
  }
  if (event.what == kEvCommand && end_commands_.count(event.message.command) && GetState(kSfModal)) {
    // When Valid refuses, the dialog stays open, and the command is still cleared.
    if (Valid(event.message.command)) EndModal(event.message.command);
    event.Clear();
  }
}

}  // namespace tui
