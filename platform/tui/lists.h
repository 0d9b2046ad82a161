// Scroll bars, list viewers and list boxes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/tui/view.h"

namespace tui {

// A vertical (width 1) or horizontal (height 1) scroll bar: ▲ ▼ (◄ ►) arrows, ▒ track and ■
// thumb. Clicking the arrows steps by one, the track by a page; its owner hears about changes
// through the broadcast kCmScrollBarChanged with the bar as info.
class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x04\x05\x05"; }

  void SetParams(int value, int min, int max, int page_step, int arrow_step);
  void SetValue(int value) { SetParams(value, min_, max_, page_step_, arrow_step_); }
  int value() const { return value_; }
  bool Vertical() const { return Size().x == 1; }

 private:
  int Length() const { return Vertical() ? Size().y : Size().x; }
  int ThumbPosition() const;

  int value_ = 0;
  int min_ = 0;
  int max_ = 0;
  int page_step_ = 1;
  int arrow_step_ = 1;
};

// A list of items in one or more columns, one item per row of a column; a focused item the
// arrows, Page keys (across columns also Ctrl+Left and Ctrl+Right), Home and End move; a click
// focuses, a double click or Enter selects it (the broadcast kCmListItemSelected, or the
// dialog's default button). Columns are divided by │.
class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, int columns, ScrollBar* scroll_bar);
  void Draw(DrawContext& context) override;
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x1A\x1A\x1B\x1C\x1D"; }

  // The text of item `index` for a column `width` characters wide.
  virtual std::string ItemText(int index, int width) const = 0;
  int Count() const { return count_; }
  void SetCount(int count);
  int FocusedItem() const { return focused_; }
  void FocusItem(int index);
  // A horizontal scroll bar beside the vertical one: for several columns its arrows move the
  // focus by a column, its track by a page. The bar belongs to the same owner as the viewer.
  void SetHorizontalScrollBar(ScrollBar* bar);
  // Called when an item is selected (double click, or Enter when there is no default button).
  std::function<void(int)> on_select;

 private:
  int Rows() const { return Size().y; }
  int VisibleItems() const { return Rows() * columns_; }

  int columns_;
  ScrollBar* scroll_bar_;
  ScrollBar* horizontal_ = nullptr;
  int count_ = 0;
  int focused_ = 0;
  int top_ = 0;
};

// A view onto something larger than itself (a help page, a long text): it shows the part from
// Delta() on, and moves it with the arrows, Page keys, Home, End and its scroll bars.
class Scroller : public View {
 public:
  Scroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical);
  void HandleEvent(Event& event) override;
  std::string_view Palette() const override { return "\x06\x07"; }
  // The size of what is shown; the delta stays within it.
  void SetLimit(Point limit);
  void ScrollTo(Point delta);
  Point Delta() const { return delta_; }
  Point Limit() const { return limit_; }

 private:
  ScrollBar* horizontal_;
  ScrollBar* vertical_;
  Point delta_;
  Point limit_;
};

// A list viewer over a list of texts.
class ListBox : public ListViewer {
 public:
  ListBox(const Rect& bounds, int columns, ScrollBar* scroll_bar) : ListViewer(bounds, columns, scroll_bar) {}
  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return items_; }
  std::string ItemText(int index, int width) const override;

 private:
  std::vector<std::string> items_;
};

// A list box whose items carry a check mark (√) that Space or a double click turns on and off.
class CheckListBox : public ListBox {
 public:
  CheckListBox(const Rect& bounds, ScrollBar* scroll_bar);
  void HandleEvent(Event& event) override;
  std::string ItemText(int index, int width) const override;
  // One mark per item; missing marks are off.
  void SetMarks(std::vector<bool> marks);
  const std::vector<bool>& Marks() const { return marks_; }

 private:
  void Toggle(int index);

  std::vector<bool> marks_;
};

}  // namespace tui
