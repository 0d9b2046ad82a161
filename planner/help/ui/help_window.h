// The help window "Hilfe" and its page view: one page of the compiled help file with its
// emphasised words, heading lines and links. Tab and Shift+Tab select a link, Enter or a double
// click follows it, Alt+N and Alt+V page forward and back, Alt+F1 shows the page shown before.
#pragma once

#include "planner/help/help_library.h"
#include "planner/ui/planner_window.h"
#include "platform/tui/lists.h"
#include "platform/tui/window.h"

class HelpPageView : public tui::Scroller {
 public:
  // `library` must outlive the view.
  HelpPageView(const tui::Rect& bounds, tui::ScrollBar* horizontal, tui::ScrollBar* vertical,
               help::HelpLibrary& library);
  ~HelpPageView() override;

  void Draw(tui::DrawContext& context) override;
  void HandleEvent(tui::Event& event) override;
  // Text normal, highlighted, heading line, link, selected link.
  std::string_view Palette() const override { return "\x06\x07\x08\x09\x0A"; }

  // Shows page `page`; the page shown so far becomes the previous page. False when it could not
  // be read (the view keeps what it showed).
  bool ShowPage(int page);
  int page() const { return page_; }
  int selected_link() const { return selected_link_; }  // from 1; 0 on a page without links
  int link_count() const { return link_count_; }

 private:
  void SelectLink(int link);
  // Keeps the selected link in sight.
  void ScrollToLink();
  // The link on line `line` covering text column `column`, from 1; 0 when none does.
  int LinkAt(int line, int column) const;
  void FollowLink();
  // Tab, Shift+Tab, Enter, Alt+F1; and the commands next page, previous page, page shown
  // before. True when handled.
  bool HandleKey(std::uint16_t key);
  bool HandleCommand(std::uint16_t command);

  help::HelpLibrary& library_;
  int page_ = 0;  // 0 before the first page
  help::HelpPage current_;
  int selected_link_ = 0;
  int link_count_ = 0;
};

class HelpWindow : public PlannerWindow {
 public:
  // A non-modal help window on the desktop takes a number from `list`; a modal one (list
  // nullptr) has none. It stands at the help file's rectangle within `desktop_size`.
  // REQUIRES: library.IsOpen(). `library` must outlive the window.
  HelpWindow(help::HelpLibrary& library, WindowList* list, tui::Point desktop_size);

  void HandleEvent(tui::Event& event) override;
  std::string_view Palette() const override;
  HelpPageView& page_view() { return *page_view_; }
  bool modal() const { return modal_; }

 private:
  bool modal_;
  HelpPageView* page_view_;
};
