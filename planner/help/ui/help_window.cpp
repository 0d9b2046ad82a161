/*
 * Shows one help page at a time in a scrolling view and lets the user move between pages and
 * links. Keys, commands and double clicks end in ShowPage, which reads the page, replaces the
 * current one, selects its first link and redraws. The page being left is recorded in the library,
 * so the way back outlives the window. HelpWindow supplies the frame, scroll bars and palette, and
 * answers the broadcast by which the viewer finds the desktop's help window. Both constructors
 * read the library's header and need it open.
 */
#include "planner/help/ui/help_window.h"

#include <algorithm>
#include <vector>

#include "planner/commands/commands.h"
#include "platform/tui/program.h"

namespace {

// Draw keeps one of these per screen column and passes it to context.Color.
enum HelpColour : std::uint8_t { kNormal = 1, kHighlight = 2, kHeading = 3, kLink = 4, kSelectedLink = 5 };

// The "Hilfe" entries of the application palette: frame passive, active, icons, scroll bar page
// and controls, text normal, highlighted, heading, link, selected link.
constexpr char kHelpPalette[] = {116, 117, 118, 119, 120, 121, 122, 123, 124, 125};

// The help file's rectangle as a window of the desktop, moved and cut to fit into it.
tui::Rect HelpBounds(const help::WindowRect& rect, tui::Point desktop_size) {
  const int width = std::min(rect.right - rect.left, desktop_size.x);
  const int height = std::min(rect.bottom - rect.top, desktop_size.y);
  // The size is cut first, so the upper limit of clamp cannot fall below 0. With the rectangle
  // 5..75 on a desktop 72 columns wide, the width stays 70 and left moves from 5 to 2.
  const int left = std::clamp(rect.left, 0, desktop_size.x - width);
  const int top = std::clamp(rect.top, 0, desktop_size.y - height);
  return {left, top, left + width, top + height};
}

}  // namespace

// ---- HelpPageView ---------------------------------------------------------------------------

HelpPageView::HelpPageView(const tui::Rect& bounds, tui::ScrollBar* horizontal, tui::ScrollBar* vertical,
                           help::HelpLibrary& library)
    : tui::Scroller(bounds, horizontal, vertical), library_(library) {
  const help::HelpHeader& header = library.header();
  // Two columns more than the text, for the blank edge on each side: a window 70 wide has a page
  // width of 66 and a view of 68, which then needs no sideways scrolling.
  SetLimit({header.width + 2, header.height});
}

HelpPageView::~HelpPageView() {
  // page_ is 0 until a page has been shown, so a window whose first read failed leaves the
  // previous page as it was.
  if (page_ != 0) library_.SetPreviousPage(page_);
}

bool HelpPageView::ShowPage(int page) {
  // Read into a local first: if the read fails, the view keeps its page, links and scroll
  // position.
  help::HelpPage read;
  if (!library_.ReadPage(page, &read)) return false;
  if (page_ != 0) library_.SetPreviousPage(page_);
  page_ = page;
  current_ = std::move(read);
  link_count_ = help::LinkCount(current_.record);
  // Links are numbered from 1 here and 0 means none, so the array index is selected_link_ - 1.
  selected_link_ = link_count_ > 0 ? 1 : 0;
  ScrollTo({0, 0});
  DrawView();
  return true;
}

void HelpPageView::Draw(tui::DrawContext& context) {
  const int width = Size().x;
  const help::PageRecord& record = current_.record;
  for (int y = 0; y < Size().y; ++y) {
    // Lines count from 1, so the zeros in empty heading and highlight slots never match.
    const int line = Delta().y + y + 1;
    const bool heading = std::find(record.headings.begin(), record.headings.end(), line) != record.headings.end();
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(std::max(width, 0)), heading ? kHeading : kNormal);
    // A span of text columns, clipped to the columns between the blank edges.
    auto paint = [&](int column, int length, std::uint8_t colour) {
      // Text column c stands at x = c - Delta().x, since x = 0 is the blank edge. Column 10 with
      // length 5 and a delta of 3 paints x = 7 to 11.
      for (int x = std::max(1, column - Delta().x); x <= std::min(width - 2, column + length - 1 - Delta().x); ++x) {
        colours[static_cast<std::size_t>(x)] = colour;
      }
    };
    for (const help::HighlightEntry& entry : record.highlights) {
      if (entry.line == line) paint(entry.column, entry.length, kHighlight);
    }
    // Links are painted after highlights, so a link's colour wins where both cover a column.
    for (int k = 0; k < link_count_; ++k) {
      const help::LinkEntry& link = record.links[static_cast<std::size_t>(k)];
      if (link.line == line) paint(link.column, link.length, k + 1 == selected_link_ ? kSelectedLink : kLink);
    }
    const std::string_view text = line <= static_cast<int>(current_.lines.size())
                                      ? std::string_view(current_.lines[static_cast<std::size_t>(line - 1)])
                                      : std::string_view();
    for (int x = 0; x < width; ++x) {
      // The index can be negative at x = 0, but `inside` rules that column out before the text is
      // accessed.
      const int index = Delta().x + x - 1;
      const bool inside = x >= 1 && x <= width - 2 && index < static_cast<int>(text.size());
      context.Put(x, y, inside ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(index)]) : ' ',
                  context.Color(colours[static_cast<std::size_t>(x)]));
    }
  }
}

void HelpPageView::SelectLink(int link) {
  selected_link_ = link;
  ScrollToLink();
  DrawView();
}

void HelpPageView::ScrollToLink() {
  // REQUIRES: selected_link_ is at least 1; the callers select only when there is a link.
  const help::LinkEntry& link = current_.record.links[static_cast<std::size_t>(selected_link_ - 1)];
  tui::Point delta = Delta();
  // Left of the view: with a delta of 10, a link in columns 5 to 8 gives 8 < 12, and the new delta
  // of 4 puts column 5 at x = 1.
  if (link.column + link.length - 1 < delta.x + 2) delta.x = link.column - 1;
  // Right of the view: at width 40, a link at column 50 with length 6 gives a delta of 17, so its
  // last column 55 lands at x = 38, just inside the blank edge.
  if (link.column > delta.x + Size().x - 2) delta.x = link.column + link.length - Size().x + 1;
  if (link.line <= delta.y) delta.y = link.line - 1;
  if (link.line > delta.y + Size().y) delta.y = link.line - Size().y;
  ScrollTo(delta);
}

int HelpPageView::LinkAt(int line, int column) const {
  for (int k = 0; k < link_count_; ++k) {
    const help::LinkEntry& link = current_.record.links[static_cast<std::size_t>(k)];
    if (link.line == line && column >= link.column && column < link.column + link.length) return k + 1;
  }
  return 0;
}

void HelpPageView::FollowLink() {
  // The target is passed by value, so ShowPage can replace the record it came from.
  if (selected_link_ > 0) ShowPage(current_.record.links[static_cast<std::size_t>(selected_link_ - 1)].target_page);
}

bool HelpPageView::HandleKey(std::uint16_t key) {
  switch (key) {
    case tui::kKeyTab:
      // Wraps round: with 3 links, 2 gives 3 and 3 gives 1.
      if (link_count_ > 0) SelectLink(selected_link_ % link_count_ + 1);
      return true;
    case tui::kKeyShiftTab:
      if (link_count_ > 0) SelectLink(selected_link_ == 1 ? link_count_ : selected_link_ - 1);
      return true;
    case tui::kKeyEnter: FollowLink(); return true;
    case tui::AltFunctionKey(1): return HandleCommand(cm::kHelpPrevious);
    default: return false;
  }
}

bool HelpPageView::HandleCommand(std::uint16_t command) {
  switch (command) {
    case cm::kHelpNextPage:
      // After a read error the help file may be closed; the window then keeps its page.
      if (library_.IsOpen() && page_ < library_.header().page_count) ShowPage(page_ + 1);
      return true;
    case cm::kHelpPrevPage:
      if (page_ > 1) ShowPage(page_ - 1);
      return true;
    // ShowPage records the page being left, so repeating this command switches between the same
    // two pages.
    case cm::kHelpPrevious: ShowPage(library_.previous_page()); return true;
    default: return false;
  }
}

void HelpPageView::HandleEvent(tui::Event& event) {
  if (event.what == tui::kEvMouseDown) {
    const tui::Point where = MakeLocal(event.mouse.where);
    // The line needs + 1 because rows count from 0; the column does not, because the blank edge
    // takes x = 0.
    if (const int link = LinkAt(Delta().y + where.y + 1, Delta().x + where.x); link != 0) {
      SelectLink(link);
      if (event.mouse.double_click) FollowLink();
      event.Clear();
      return;
    }
  }
  if ((event.what == tui::kEvKeyDown && HandleKey(event.key.code)) ||
      (event.what == tui::kEvCommand && HandleCommand(event.message.command))) {
    event.Clear();
    return;
  }
  tui::Scroller::HandleEvent(event);
}

// ---- HelpWindow -----------------------------------------------------------------------------

HelpWindow::HelpWindow(help::HelpLibrary& library, WindowList* list, tui::Point desktop_size)
    : PlannerWindow(list, HelpBounds(library.header().rect, desktop_size), "Hilfe"), modal_(list == nullptr) {
  SetHelpContext(hc::kHelpWindow);
  SetOptions(options() | tui::kOfTileable);
  const int w = Size().x;
  const int h = Size().y;
  // The scroll bars are created before the page view, whose constructor takes pointers to them.
  auto* vertical = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{w - 1, 1, w, h - 1}));
  auto* horizontal = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{1, h - 1, w - 1, h}));
  vertical->SetGrowMode(tui::kGfGrowLoX | tui::kGfGrowHiX | tui::kGfGrowHiY);
  horizontal->SetGrowMode(tui::kGfGrowLoY | tui::kGfGrowHiX | tui::kGfGrowHiY);
  page_view_ = Insert(std::make_unique<HelpPageView>(tui::Rect{1, 1, w - 1, h - 1}, horizontal, vertical, library));
  page_view_->Select();
}

// The length is given explicitly because the array has no terminating zero.
std::string_view HelpWindow::Palette() const { return {kHelpPalette, sizeof kHelpPalette}; }

void HelpWindow::HandleEvent(tui::Event& event) {
  if (event.what == tui::kEvKeyDown) {
    // Esc closes, F5 zooms, Ctrl+F5 moves and resizes, also in the modal help window.
    const std::uint16_t key = event.key.code;
    // The key is replaced before the base class sees the event, so it is handled there as a
    // command.
    if (key == tui::kKeyEsc) event = tui::Event::Command(kCmClose);
    else if (key == tui::FunctionKey(5)) event = tui::Event::Command(tui::kCmZoom);
    else if (key == tui::CtrlFunctionKey(5)) event = tui::Event::Command(tui::kCmResize);
  }
  tui::Window::HandleEvent(event);
  if (event.what == tui::kEvBroadcast && event.message.command == cm::kFindHelpWindow && !modal()) {
    event.Clear();
    // Set after Clear, so that clearing the event cannot touch the answer.
    event.message.info = this;
  }
}
