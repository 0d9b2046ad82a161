/*
 * Draws and drives the scroll bars and lists of a text screen, whose position is kept twice: as a
 * bar's value and as its viewer's focused item or offset. Input that moves a viewer goes through
 * FocusItem or ScrollTo, which clamps the position and passes it to the bars with SetParams. Input
 * on a bar runs the other way: SetParams stores the value and broadcasts to the owner, and the
 * viewer's HandleEvent takes the value over. The list boxes add texts and check marks, which
 * drawing fetches through the virtual ItemText.
 */
#include "platform/tui/lists.h"

#include <algorithm>

#include "platform/tui/program.h"

namespace tui {

namespace {

// Characters are in code page 437, one byte to a cell, so text lengths below are counted in bytes.
constexpr std::uint8_t kTrack = 0xB1;    // ▒
constexpr std::uint8_t kThumb = 0xFE;    // ■
constexpr std::uint8_t kDivider = 0xB3;  // │

}  // namespace

// ---- ScrollBar ------------------------------------------------------------------------------

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  // Both edges across the bar move together, so it stays one cell thick, which Vertical() relies
  // on.
  grow_mode_ = Vertical() ? (kGfGrowLoX | kGfGrowHiX | kGfGrowHiY) : (kGfGrowLoY | kGfGrowHiY | kGfGrowHiX);
}

// SetValue comes through here too, so clicks get the same clamping. A max below min is raised to
// min, because std::clamp needs an ordered range: min 0 and max -1 become 0 to 0.
void ScrollBar::SetParams(int value, int min, int max, int page_step, int arrow_step) {
  max = std::max(min, max);
  value = std::clamp(value, min, max);
  const bool changed = value != value_;
  value_ = value;
  min_ = min;
  max_ = max;
  page_step_ = page_step;
  arrow_step_ = arrow_step;
  DrawView();
  // Sent last, so that a receiver reading value() finds the new one. An unchanged value sends
  // nothing, which ends the exchange when a viewer answers by setting the bar to what it already
  // holds.
  if (changed && owner_ != nullptr) Message(owner_, kEvBroadcast, kCmScrollBarChanged, this);
}

// Scales the value to the cells between the arrows, rounding down. At length 10 the track is 7: in
// the range 0 to 9, value 0 gives cell 1, value 4 gives 1 + 28 / 9 = 4, and value 9 gives 8, the
// last cell before the arrow. An empty range would divide by zero and returns 1 instead.
int ScrollBar::ThumbPosition() const {
  const int track = Length() - 3;
  if (max_ == min_ || track <= 0) return 1;
  return 1 + (value_ - min_) * track / (max_ - min_);
}

void ScrollBar::Draw(DrawContext& context) {
  const std::uint8_t page = context.Color(1);
  const std::uint8_t arrows = context.Color(2);
  const int length = Length();
  for (int i = 0; i < length; ++i) {
    const Point p = Vertical() ? Point{0, i} : Point{i, 0};
    std::uint8_t ch = kTrack;
    std::uint8_t attr = page;
    if (i == 0) {
      ch = Vertical() ? 0x1E : 0x11;  // ▲ ◄
      attr = arrows;
    } else if (i == length - 1) {
      ch = Vertical() ? 0x1F : 0x10;  // ▼ ►
      attr = arrows;
    } else if (i == ThumbPosition()) {
      ch = kThumb;
      attr = context.Color(3);
    }
    context.Put(p.x, p.y, ch, attr);
  }
}

void ScrollBar::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what != kEvMouseDown) return;
  const Point local = MakeLocal(event.mouse.where);
  const int at = Vertical() ? local.y : local.x;
  const int thumb = ThumbPosition();
  int value = value_;
  if (at == 0) value -= arrow_step_;
  else if (at == Length() - 1) value += arrow_step_;
  else if (at < thumb) value -= page_step_;
  else if (at > thumb) value += page_step_;
  // A press on the thumb itself leaves the value as it is but is still used up. Steps past either
  // end are clamped.
  SetValue(value);
  event.Clear();
}

// ---- ListViewer -----------------------------------------------------------------------------

ListViewer::ListViewer(const Rect& bounds, int columns, ScrollBar* scroll_bar)
    : View(bounds), columns_(std::max(1, columns)), scroll_bar_(scroll_bar) {
  options_ |= kOfSelectable | kOfFirstClick;
}

// The focus stays on its index while that exists, otherwise it moves to the new last item.
// FocusItem is called even for an unmoved focus, because the bars need the new range.
void ListViewer::SetCount(int count) {
  count_ = std::max(0, count);
  focused_ = std::clamp(focused_, 0, std::max(0, count_ - 1));
  top_ = std::clamp(top_, 0, std::max(0, count_ - 1));
  FocusItem(focused_);
}

// Scrolls no further than needed to show the item. With 5 rows and 2 columns, 10 items are
// visible: from top 0, focusing item 12 sets top to 12 - 10 + 1 = 3. The index is clamped, so
// callers can simply add or subtract a step.
void ListViewer::FocusItem(int index) {
  focused_ = count_ == 0 ? 0 : std::clamp(index, 0, count_ - 1);
  if (focused_ < top_) top_ = focused_;
  if (focused_ >= top_ + VisibleItems()) top_ = focused_ - VisibleItems() + 1;
  top_ = std::max(0, top_);
  // focused_ is already set here, so HandleEvent ignores the broadcast this may cause: bar and
  // focus agree.
  if (scroll_bar_ != nullptr) scroll_bar_->SetParams(focused_, 0, std::max(0, count_ - 1), VisibleItems() - 1, 1);
  // This bar counts items as well, so a step of Rows() is one column sideways.
  if (horizontal_ != nullptr) horizontal_->SetParams(focused_, 0, std::max(0, count_ - 1), VisibleItems(), Rows());
  DrawView();
}

void ListViewer::SetHorizontalScrollBar(ScrollBar* bar) {
  horizontal_ = bar;
  FocusItem(focused_);
}

void ListViewer::Draw(DrawContext& context) {
  const bool active = Focused();
  const std::uint8_t normal = context.Color(active ? 1 : 2);
  // The constructor keeps columns_ at 1 or more, so the division is defined. Cells left over stay
  // blank on the right: 80 cells in 3 columns give 26 each and leave 2.
  const int width = Size().x / columns_;
  context.Fill(Extent(), ' ', normal);
  for (int column = 0; column < columns_; ++column) {
    const int x = column * width;
    for (int row = 0; row < Rows(); ++row) {
      const int item = top_ + column * Rows() + row;
      std::uint8_t colour = normal;
      // In an empty list focused_ is 0, and without the count test the first blank row would be
      // lit.
      if (item == focused_ && count_ > 0) colour = context.Color(active ? 3 : 4);
      const int text_width = width - (column < columns_ - 1 ? 1 : 0);
      context.Fill({x, row, x + text_width, row + 1}, ' ', colour);
      // Cut here as well, so an ItemText that ignores the width cannot run over the divider.
      if (item < count_)
        context.Text(x + 1, row,
                     ItemText(item, text_width - 1).substr(0, static_cast<std::size_t>(std::max(0, text_width - 1))),
                     colour);
      if (column < columns_ - 1) context.Put(x + width - 1, row, kDivider, context.Color(5));
    }
  }
}

void ListViewer::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEvMouseDown) {
    const Point local = MakeLocal(event.mouse.where);
    const int width = Size().x / columns_;
    // The min gives leftover cells to the last column: with 80 cells and 3 columns of 26, x 79
    // yields 79 / 26 = 3, taken as 2. The max prevents dividing by 0 in a view with fewer cells
    // than columns.
    const int item = top_ + std::min(local.x / std::max(1, width), columns_ - 1) * Rows() + local.y;
    if (item < count_) {
      FocusItem(item);
      if (event.mouse.double_click && on_select) on_select(focused_);
      else if (event.mouse.double_click) PostCommand(kCmOk);
    }
    event.Clear();
    return;
  }
  if (event.what == kEvMouseWheel) {
    FocusItem(focused_ + event.mouse.wheel);
    event.Clear();
    return;
  }
  // A missing bar is null in the loop below, so a null info would match it and be dereferenced.
  if (event.what == kEvBroadcast && event.message.command == kCmScrollBarChanged && event.message.info != nullptr) {
    for (ScrollBar* bar : {scroll_bar_, horizontal_}) {
      if (event.message.info == bar && bar->value() != focused_) {
        FocusItem(bar->value());
        return;
      }
    }
  }
  if (event.what != kEvKeyDown || !Focused()) return;
  switch (event.key.code) {
    case kKeyUp: FocusItem(focused_ - 1); break;
    case kKeyDown: FocusItem(focused_ + 1); break;
    case kKeyLeft:
      // Returning before the Clear at the end leaves an unused key to other handlers.
      if (columns_ == 1) return;
      FocusItem(focused_ - Rows());
      break;
    case kKeyRight:
      if (columns_ == 1) return;
      FocusItem(focused_ + Rows());
      break;
    case kKeyPgUp: FocusItem(focused_ - VisibleItems()); break;
    case kKeyPgDn: FocusItem(focused_ + VisibleItems()); break;
    // Across the columns, Ctrl with the arrows moves like the page keys.
    case kKeyCtrlLeft:
      if (columns_ == 1) return;
      FocusItem(focused_ - VisibleItems());
      break;
    case kKeyCtrlRight:
      if (columns_ == 1) return;
      FocusItem(focused_ + VisibleItems());
      break;
    case kKeyHome:
    case kKeyCtrlPgUp: FocusItem(0); break;
    case kKeyEnd:
    // An empty list passes -1 here, which FocusItem turns into 0.
    case kKeyCtrlPgDn: FocusItem(count_ - 1); break;
    case kKeyEnter:
      if (!on_select) return;  // the dialog's default button takes it
      on_select(focused_);
      break;
    default: return;
  }
  event.Clear();
}

// ---- Scroller -------------------------------------------------------------------------------

Scroller::Scroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical)
    : View(bounds), horizontal_(horizontal), vertical_(vertical) {
  options_ |= kOfSelectable;
  grow_mode_ = kGfGrowHiX | kGfGrowHiY;
}

void Scroller::SetLimit(Point limit) {
  limit_ = limit;
  // Brings the offset back inside a smaller limit and gives the bars their new range.
  ScrollTo(delta_);
}

// The offset ends where the last part of the content fills the view: 100 rows in a view of 20
// allow 0 to 80. Content that fits allows only 0.
void Scroller::ScrollTo(Point delta) {
  delta_.x = std::clamp(delta.x, 0, std::max(0, limit_.x - Size().x));
  delta_.y = std::clamp(delta.y, 0, std::max(0, limit_.y - Size().y));
  if (horizontal_ != nullptr) horizontal_->SetParams(delta_.x, 0, std::max(0, limit_.x - Size().x), Size().x - 1, 1);
  if (vertical_ != nullptr) vertical_->SetParams(delta_.y, 0, std::max(0, limit_.y - Size().y), Size().y - 1, 1);
  DrawView();
}

void Scroller::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEvBroadcast && event.message.command == kCmScrollBarChanged &&
      (event.message.info == horizontal_ || event.message.info == vertical_)) {
    ScrollTo({horizontal_ != nullptr ? horizontal_->value() : delta_.x,
              vertical_ != nullptr ? vertical_->value() : delta_.y});
    return;
  }
  if (event.what == kEvMouseWheel) {
    ScrollTo(delta_ + Point{0, event.mouse.wheel * 3});
    event.Clear();
    return;
  }
  if (event.what != kEvKeyDown || !Focused()) return;
  Point delta = delta_;
  switch (event.key.code) {
    case kKeyUp: delta.y -= 1; break;
    case kKeyDown: delta.y += 1; break;
    case kKeyLeft: delta.x -= 1; break;
    case kKeyRight: delta.x += 1; break;
    // One row less than the view, so a row of the old page stays in sight.
    case kKeyPgUp: delta.y -= Size().y - 1; break;
    case kKeyPgDn: delta.y += Size().y - 1; break;
    case kKeyHome: delta.x = 0; break;
    // Beyond the last valid offset; ScrollTo cuts it back, for instance from 100 to 70 in a view
    // 30 wide.
    case kKeyEnd: delta.x = limit_.x; break;
    case kKeyCtrlPgUp: delta = {0, 0}; break;
    case kKeyCtrlPgDn: delta.y = limit_.y; break;
    default: return;
  }
  ScrollTo(delta);
  event.Clear();
}

// ---- ListBox --------------------------------------------------------------------------------

void ListBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // The texts must be in place first, because this redraws and drawing reads them through
  // ItemText.
  SetCount(static_cast<int>(items_.size()));
}

std::string ListBox::ItemText(int index, int width) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(index)].substr(0, static_cast<std::size_t>(std::max(0, width)));
}

// ---- CheckListBox ---------------------------------------------------------------------------

CheckListBox::CheckListBox(const Rect& bounds, ScrollBar* scroll_bar) : ListBox(bounds, 1, scroll_bar) {
  // ListViewer calls this on a double click, and posts no kCmOk because a callback is set.
  // Replacing the callback takes that toggling away.
  on_select = [this](int index) { Toggle(index); };
}

// Enter has to bypass ListViewer: with on_select set, it would toggle the item there and be
// cleared before the default button saw it.
void CheckListBox::HandleEvent(Event& event) {
  if (event.what == kEvKeyDown && Focused() && event.key.code == kKeyNone && event.key.ch == ' ') {
    Toggle(FocusedItem());
    event.Clear();
    return;
  }
  // Enter is the dialog's default button; only a double click toggles.
  if (event.what == kEvKeyDown && event.key.code == kKeyEnter) return;
  ListBox::HandleEvent(event);
}

std::string CheckListBox::ItemText(int index, int width) const {
  // SetItems does not touch marks_, so it can be shorter than the list; an item without an entry
  // counts as unmarked.
  const bool marked = index >= 0 && index < static_cast<int>(marks_.size()) && marks_[static_cast<std::size_t>(index)];
  const std::string text = std::string(marked ? "\xFB " : "  ") + ListBox::ItemText(index, width);
  // The mark costs the text two cells: at width 10, eight characters of the item remain.
  return text.substr(0, static_cast<std::size_t>(std::max(0, width)));
}

// Call this after SetItems, since the marks are cut, or filled up with off, to the number of items
// present now.
void CheckListBox::SetMarks(std::vector<bool> marks) {
  marks_ = std::move(marks);
  marks_.resize(Items().size());
  DrawView();
}

void CheckListBox::Toggle(int index) {
  // An empty list still reports item 0 as focused, so Space arrives here with an index that has to
  // be dropped.
  if (index < 0 || index >= static_cast<int>(Items().size())) return;
  marks_.resize(Items().size());
  marks_[static_cast<std::size_t>(index)] = !marks_[static_cast<std::size_t>(index)];
  DrawView();
}

}  // namespace tui
