/*
 * Two small desktop windows, a calculator and a table of the 256 character codes, each open at
 * most once through these functions. OpenOnce broadcasts a find command; an open window answers
 * through AnswersFind and is selected, otherwise a new one is inserted. Both windows let
 * PlannerWindow handle an event first, then change their own state and redraw. An event they do
 * not use stays uncleared.
 */
#include "planner/app/ui/accessories.h"

#include <cmath>
#include <cstdio>

#include "planner/commands/commands.h"
#include "platform/tui/program.h"

namespace {

constexpr int kCalculatorWidth = 26;
constexpr int kAsciiColumns = 32;

// Answers the broadcast `find` with `window`.
bool AnswersFind(tui::Event& event, std::uint16_t find, tui::Window* window) {
  if (event.what != tui::kEvBroadcast || event.message.command != find) return false;
  event.Clear();
  // Stored after Clear, so that clearing cannot wipe out the answer. The parameter is a
  // tui::Window pointer because OpenOnce casts the untyped answer back to exactly that type.
  event.message.info = window;
  return true;
}

std::string NumberText(double value) {
  // Catches overflow as well as the NAN that Apply sets for a division by zero. Other values get
  // up to ten significant digits: 1/3 shows as 0.3333333333.
  if (!std::isfinite(value)) return "Fehler";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

template <typename Window>
void OpenOnce(tui::Program& program, WindowList& list, std::uint16_t find) {
  if (void* found = tui::View::Message(program.desktop(), tui::kEvBroadcast, find, nullptr)) {
    static_cast<tui::Window*>(found)->Select();
    return;
  }
  program.desktop()->Insert(std::make_unique<Window>(list));
}

}  // namespace

// ---- Calculator -----------------------------------------------------------------------------

CalculatorWindow::CalculatorWindow(WindowList& list)
    : PlannerWindow(list, {50, 1, 50 + kCalculatorWidth, 6}, "Taschenrechner") {
  flags_ = tui::kWfMove | tui::kWfClose;
  palette_kind_ = tui::kCyanWindow;
  options_ &= ~tui::kOfTileable;
  SetHelpContext(hc::kCalculator);
}

void CalculatorWindow::Draw(tui::DrawContext& context) {
  PlannerWindow::Draw(context);
  const std::uint8_t colour = context.Color(6);
  context.Fill({2, 2, Size().x - 2, 3}, ' ', colour);
  // Right-aligned: a single digit stands in column 22, and 21 characters start in column 2, where
  // the field begins. Key's length limit of kCalculatorWidth - 5 = 21 rests on this.
  context.Text(Size().x - 3 - static_cast<int>(display_.size()), 2, display_, colour);
}

// Carries out the operator entered before the current one, so sums run strictly left to right: 2 +
// 3 * 4 = gives 5 at the "*" and 20 at the "=". With nothing pending, the displayed number becomes
// the accumulator.
void CalculatorWindow::Apply() {
  const double operand = std::strtod(display_.c_str(), nullptr);
  switch (pending_) {
    case '+': accumulator_ += operand; break;
    case '-': accumulator_ -= operand; break;
    case '*': accumulator_ *= operand; break;
    case '/': accumulator_ = operand == 0 ? NAN : accumulator_ / operand; break;
    default: accumulator_ = operand;
  }
  display_ = NumberText(accumulator_);
}

void CalculatorWindow::Key(char key) {
  if (key >= '0' && key <= '9') {
    // After an operator, "=" or C the digit starts a new number; a lone "0" is replaced too, so no
    // leading zeros build up.
    display_ = fresh_ || display_ == "0" ? std::string(1, key) : display_ + key;
    fresh_ = false;
  } else if (key == '.' || key == ',') {
    // A point or comma that starts a number gives "0."; a second one in the same number adds
    // nothing.
    if (fresh_) display_ = "0";
    if (display_.find('.') == std::string::npos) display_ += '.';
    fresh_ = false;
  } else if (key == '+' || key == '-' || key == '*' || key == '/' || key == '=') {
    Apply();
    pending_ = key == '=' ? 0 : key;
    fresh_ = true;
  } else if (key == 'C') {
    display_ = "0";
    accumulator_ = 0;
    pending_ = 0;
    fresh_ = true;
  } else if (key == '\b') {
    // A result is not shortened digit by digit: Backspace turns it into "0", as it does a single
    // digit.
    display_ = display_.size() > 1 && !fresh_ ? display_.substr(0, display_.size() - 1) : "0";
  }
  if (display_.size() > kCalculatorWidth - 5) display_ = "Fehler";
  DrawView();
}

void CalculatorWindow::HandleEvent(tui::Event& event) {
  PlannerWindow::HandleEvent(event);
  // Answered before the focus test, since a calculator behind other windows must be found too.
  if (AnswersFind(event, cm::kFindCalculator, this)) return;
  if (event.what != tui::kEvKeyDown || !Focused()) return;
  const tui::KeyEvent key = event.key;
  char c = 0;
  if (key.code == tui::kKeyEnter) c = '=';
  else if (key.code == tui::kKeyBackspace) c = '\b';
  else if (key.code == tui::kKeyDel) c = 'C';
  else if (key.code == tui::kKeyNone) c = key.ch == 'c' ? 'C' : static_cast<char>(key.ch);
  if (c == 0 || std::string_view("0123456789.,+-*/=C\b").find(c) == std::string_view::npos) return;
  Key(c);
  event.Clear();
}

// ---- ASCII table ----------------------------------------------------------------------------

AsciiTableWindow::AsciiTableWindow(WindowList& list)
    : PlannerWindow(list, {0, 0, kAsciiColumns + 2, 12}, "ASCII-Tabelle") {
  flags_ = tui::kWfMove | tui::kWfClose;
  palette_kind_ = tui::kGrayWindow;
  options_ &= ~tui::kOfTileable;
  SetHelpContext(hc::kAsciiTable);
}

void AsciiTableWindow::Draw(tui::DrawContext& context) {
  PlannerWindow::Draw(context);
  const std::uint8_t normal = context.Color(6);
  const std::uint8_t lit = context.Color(7);
  for (int code = 0; code < 256; ++code) {
    const int x = 1 + code % kAsciiColumns;
    const int y = 1 + code / kAsciiColumns;
    context.Put(x, y, static_cast<std::uint8_t>(code), code == selected_ ? lit : normal);
  }
  char line[40];
  std::snprintf(line, sizeof line, " Zeichen:   Dez: %3d  Hex: %02X ", selected_, selected_);
  context.Fill({1, 10, Size().x - 1, 11}, ' ', normal);
  context.Text(1, 10, line, normal);
  // Drawn after the text, whose blank behind "Zeichen:" would otherwise cover the character.
  context.Put(10, 10, static_cast<std::uint8_t>(selected_), normal);
}

void AsciiTableWindow::HandleEvent(tui::Event& event) {
  PlannerWindow::HandleEvent(event);
  if (AnswersFind(event, cm::kFindAsciiTable, this)) return;
  if (event.what == tui::kEvMouseDown) {
    const tui::Point local = MakeLocal(event.mouse.where);
    if (local.x >= 1 && local.x <= kAsciiColumns && local.y >= 1 && local.y <= 8) {
      selected_ = (local.y - 1) * kAsciiColumns + local.x - 1;
      DrawView();
      event.Clear();
    }
    return;
  }
  if (event.what != tui::kEvKeyDown || !Focused()) return;
  int next = selected_;
  switch (event.key.code) {
    case tui::kKeyLeft: next -= 1; break;
    case tui::kKeyRight: next += 1; break;
    case tui::kKeyUp: next -= kAsciiColumns; break;
    case tui::kKeyDown: next += kAsciiColumns; break;
    default: return;
  }
  // Adding 256 keeps the remainder from going negative: Left from 0 gives 255, and Up from 5 gives
  // 229, the same column in the last row.
  selected_ = (next + 256) % 256;
  DrawView();
  event.Clear();
}

void OpenCalculator(tui::Program& program, WindowList& list) {
  OpenOnce<CalculatorWindow>(program, list, cm::kFindCalculator);
}

void OpenAsciiTable(tui::Program& program, WindowList& list) {
  OpenOnce<AsciiTableWindow>(program, list, cm::kFindAsciiTable);
}
