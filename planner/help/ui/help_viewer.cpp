/*
 * Turns help commands into pages shown in a help window. Contents and keywords are read from the
 * library, offered in a list dialog, and the chosen index is mapped back to a page for the
 * desktop's help window, which is created when there is none. Context help picks between that
 * window and a modal one that lives on the stack of ContextHelp. The library must be open before a
 * HelpWindow is built, because its constructor reads the header, so the commands first go through
 * Available.
 */
#include "planner/help/ui/help_viewer.h"

#include <algorithm>
#include <cstdio>

#include "common/text_literal.h"
#include "planner/commands/commands.h"
#include "planner/ui/message_box.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr tui::Point kButtonSize = {10, 2};

// A list dialog of the help file's tables: its size and title, and the list's width and columns.
struct TableDialog {
  tui::Point size;
  const char* title;
  int list_width;
  int columns;
};

// The contents: one column of titles.
constexpr TableDialog kContentsDialog = {{60, 15}, "Hilfe - Inhaltsverzeichnis", 55, 1};
// The keywords: two columns of 30 characters, with a horizontal scroll bar below them too.
constexpr TableDialog kKeywordDialog = {{74, 15}, "Hilfe - Stichwortverzeichnis", 61, 2};

// Shows `items` in the list of `table` with "O~k~" and "~Z~urück" below; the focused entry, or
// -1 when cancelled.
int ChooseFromTable(tui::Program& program, const TableDialog& table, const std::vector<std::string>& items) {
  int focused = 0;
  tui::Form form(table.size, table.title);
  const int right = 2 + table.list_width;
  // In a dialog 15 rows high the list ends before row 11 and so shows rows 2 to 10, nine entries.
  const int bottom = table.size.y - 4;
  // Several columns scroll sideways too.
  const tui::Rect horizontal_bar = table.columns > 1 ? tui::Rect{2, bottom, right, bottom + 1} : tui::Rect{};
  form.List({2, 2, right, bottom}, {right, 2, right + 1, bottom}, &items, &focused,
            {.columns = table.columns, .horizontal_bar = horizontal_bar})
      .ButtonRow(table.size.y - 3, kButtonSize, 4, {buttons::kOk, buttons::kCancel});
  return form.Run(program) == kCmOk ? focused : -1;
}

}  // namespace

// REQUIRES: `keyword` has at least one page; with none, size() - 1 below would wrap round. Pages
// count from 1, which leaves 0 free to mean cancelled.
int ChooseKeywordPage(tui::Program& program, const help::KeywordEntry& keyword) {
  std::vector<std::string> items;
  for (const int page : keyword.pages) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", page);
    items.push_back(text);
  }
  const int count = static_cast<int>(items.size());
  // Fifteen lines hold nine pages; a keyword on more pages makes the dialog longer.
  const tui::Point size = {36, std::min(std::max(15, count + 6), program.desktop()->Size().y)};
  std::uint32_t chosen = 0;
  tui::Form form(size, "Gewünschte Seite:"_cp);
  form.Text({2, 2, 34, 3}, "Stichwort :" + keyword.keyword)
      .RadioButtons({3, 4, 13, 4 + count}, items, &chosen)
      .Buttons({22, 4}, kButtonSize, {0, 3}, {buttons::kOk, buttons::kCancel});
  if (form.Run(program) != kCmOk) return 0;
  return keyword.pages[std::min<std::size_t>(chosen, keyword.pages.size() - 1)];
}

bool HelpViewer::Command(std::uint16_t command) {
  switch (command) {
    case kCmHelp: ContextHelp(program_.HelpContext()); return true;
    case cm::kHelpPrevious:
      // previous_page() is read before the call, so a window created inside it, which records its
      // own first page as the previous one, cannot change the target.
      if (library_.Available()) ShowInDesktopWindow(library_.previous_page());
      return true;
    case cm::kHelpContents: ContentsCommand(); return true;
    case cm::kHelpIndex: KeywordCommand(); return true;
    default: return false;
  }
}

HelpWindow* HelpViewer::DesktopHelpWindow() const {
  // The cast relies on the answer to this broadcast being a HelpWindow's own `this`, as
  // HelpWindow::HandleEvent stores it. Modal help windows do not answer.
  return static_cast<HelpWindow*>(
      tui::View::Message(program_.desktop(), tui::kEvBroadcast, cm::kFindHelpWindow, nullptr));
}

bool HelpViewer::HelpWindowActive() const {
  return modal_window_ != nullptr || dynamic_cast<HelpWindow*>(program_.desktop()->Current()) != nullptr;
}

HelpWindow* HelpViewer::NewDesktopWindow(int page) {
  auto* window =
      program_.desktop()->Insert(std::make_unique<HelpWindow>(library_, &windows_, program_.desktop()->Size()));
  if (window->page_view().ShowPage(page)) return window;
  // Without a readable page the window would stay empty, so it is removed again; callers must
  // expect nullptr.
  window->Destroy();
  return nullptr;
}

HelpWindow* HelpViewer::FrontHelpWindow() {
  HelpWindow* window = DesktopHelpWindow();
  // A new window starts on the page of help number 1. When ShowInDesktopWindow then shows the
  // wanted page, that first page becomes the previous one.
  if (window == nullptr) window = NewDesktopWindow(library_.PageOf(1));
  if (window != nullptr) window->Select();
  return window;
}

void HelpViewer::ShowInDesktopWindow(int page) {
  if (HelpWindow* window = FrontHelpWindow()) window->page_view().ShowPage(page);
}

void HelpViewer::ContextHelp(std::uint16_t help_number) {
  if (!library_.Available()) return;
  if (modal_window_ != nullptr) {
    modal_window_->page_view().ShowPage(library_.PageOf(hc::kHelpWindow));
    return;
  }
  // Number 1401 uses the desktop's window, while 1400 and below open a modal window.
  if (help_number > 1400) {
    const int page = library_.PageOf(help_number);
    HelpWindow* window = DesktopHelpWindow();
    if (window != nullptr) window->page_view().ShowPage(page);
    else window = NewDesktopWindow(page);
    if (window != nullptr) window->Select();
    return;
  }
  // The null window list is what makes this window modal. Its page is loaded before modal_window_
  // is set, so a failed read returns with no state to undo.
  HelpWindow window(library_, nullptr, program_.desktop()->Size());
  if (!window.page_view().ShowPage(library_.PageOf(help_number))) return;
  modal_window_ = &window;
  library_.SetModalRunning(true);
  // Resets the modal state on every way out of ExecView, exceptions included. It is declared after
  // `window` and so is destroyed first, which means modal_window_ never points to a destroyed
  // window.
  struct ModalEnd {
    HelpViewer* viewer;
    ~ModalEnd() {
      viewer->modal_window_ = nullptr;
      viewer->library_.SetModalRunning(false);
    }
  } end{this};
  program_.desktop()->ExecView(&window);
}

void HelpViewer::ContentsCommand() {
  std::vector<help::ContentsEntry> contents;
  if (!library_.Available() || !library_.ReadContents(&contents)) return;
  if (contents.empty()) {
    // The hex escape ends at 'K' because that is no hex digit; a text starting with A to F would
    // be taken into the escape.
    MessageBox("\x03Kein Inhaltsverzeichnis vorhanden!", kMfError | kMfOkButton);
    return;
  }
  std::vector<std::string> titles;
  for (const help::ContentsEntry& entry : contents) titles.push_back(entry.title);
  const int chosen = ChooseFromTable(program_, kContentsDialog, titles);
  // The titles were copied in table order, so the list index is also the index into `contents`.
  if (chosen >= 0) ShowInDesktopWindow(contents[static_cast<std::size_t>(chosen)].page);
}

void HelpViewer::KeywordCommand() {
  std::vector<help::KeywordEntry> keywords;
  if (!library_.Available() || !library_.ReadKeywords(&keywords)) return;
  if (keywords.empty()) {
    MessageBox("\x03Kein Stichwortverzeichnis vorhanden!", kMfError | kMfOkButton);
    return;
  }
  std::vector<std::string> names;
  for (const help::KeywordEntry& entry : keywords) names.push_back(entry.keyword);
  const int chosen = ChooseFromTable(program_, kKeywordDialog, names);
  if (chosen < 0) return;
  const help::KeywordEntry& keyword = keywords[static_cast<std::size_t>(chosen)];
  if (keyword.pages.empty()) return;
  // The page choice is asked only when there is one: a single page opens directly.
  const int page = keyword.pages.size() > 1 ? ChooseKeywordPage(program_, keyword) : keyword.pages.front();
  if (page != 0) ShowInDesktopWindow(page);
}
