// The two accessories of the system menu: a pocket calculator and an ASCII table. Each exists at
// most once: it answers the broadcast that looks for it with itself.
#pragma once

#include "planner/app/ui/window_list.h"

// A calculator for the four basic operations: digits, the decimal point (, or .), + - * /,
// Enter or = for the result, Backspace, and C or Del to start again.
class CalculatorWindow : public PlannerWindow {
 public:
  explicit CalculatorWindow(WindowList& list);
  void HandleEvent(tui::Event& event) override;
  void Draw(tui::DrawContext& context) override;
  // What the display shows.
  const std::string& Display() const { return display_; }

 private:
  void Key(char key);
  void Apply();

  std::string display_ = "0";
  double accumulator_ = 0;
  char pending_ = 0;   // the operation waiting for its second number
  bool fresh_ = true;  // the next digit starts a new number
};

// All 256 characters of the code page in 8 rows of 32; the arrows move the cursor and the line
// below shows the character under it with its decimal and hexadecimal code.
class AsciiTableWindow : public PlannerWindow {
 public:
  explicit AsciiTableWindow(WindowList& list);
  void HandleEvent(tui::Event& event) override;
  void Draw(tui::DrawContext& context) override;
  int Selected() const { return selected_; }

 private:
  int selected_ = 0;
};

// Brings the calculator (or the ASCII table) to the front, or opens it when it is not open.
void OpenCalculator(tui::Program& program, WindowList& list);
void OpenAsciiTable(tui::Program& program, WindowList& list);
