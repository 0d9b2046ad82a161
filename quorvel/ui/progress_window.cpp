/*
 * Builds a centred window with a fixed text above a line that starts empty, and rewrites that line
 * with pass, page and free memory each time the running job reports a page.
 */
#include "quorvel/ui/progress_window.h"

#include <unistd.h>

#include "platform/tui/program.h"

namespace {

// The memory the system has free, in bytes.
long FreeBytes() { return ::sysconf(_SC_AVPHYS_PAGES) * ::sysconf(_SC_PAGESIZE); }

// Halves are rounded down: 45x8 on an 80x23 desktop starts at (17, 7).
tui::Rect Centred(tui::Point size, tui::Point desktop_size) {
  const tui::Point origin = {(desktop_size.x - size.x) / 2, (desktop_size.y - size.y) / 2};
  return {origin.x, origin.y, origin.x + size.x, origin.y + size.y};
}

}  // namespace

ProgressWindow::ProgressWindow(tui::Point size, tui::Point desktop_size, const std::string& text)
    : tui::Window(Centred(size, desktop_size), {}, tui::kNoWindowNumber) {
  SetFlags(0);
  Insert(std::make_unique<tui::StaticText>(tui::Rect{1, 2, size.x - 1, 3}, "\x03" + text));
  line_ = Insert(std::make_unique<tui::StaticText>(tui::Rect{1, 4, size.x - 1, 5}, std::string()));
}

void ProgressWindow::PageDone(int pass, int page) {
  line_->SetText("\x03" + quorvel::ProgressText(pass, page, FreeBytes()));
  if (tui::Program* root = program()) root->Redraw();
}
