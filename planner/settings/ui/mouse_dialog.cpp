/*
 * Edits the right button's command, the double-click delay and the button reversal. The command
 * and the reversal are held in locals and stored only on confirmation, whereas the delay works at
 * once: DelayBar reports each change through a callback that sets both the settings and the
 * running mouse. Cancelling therefore has to put the old delay back through the same callback.
 */
#include "planner/settings/ui/settings_dialogs.h"

#include <functional>

#include "common/text_literal.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

// In ticks of 1/18.2 s the range runs from about 55 ms to about 1.1 s.
constexpr int kShortestDelay = 1;
constexpr int kLongestDelay = 20;

// The double-click bar: a horizontal scroll bar that the keyboard moves too (arrows, Home, End)
// and whose thumb can be dragged; every change is reported at once.
class DelayBar : public tui::ScrollBar {
 public:
  DelayBar(const tui::Rect& bounds, int delay, std::function<void(int)> changed)
      : tui::ScrollBar(bounds), changed_(std::move(changed)) {
    options_ |= tui::kOfSelectable | tui::kOfFirstClick;
    SetParams(delay, kShortestDelay, kLongestDelay, 5, 1);
  }

  // A press on the thumb is handled before the base class sees it. Drag reports its own changes
  // and returns early; for everything else, comparing the value before and after gives one report
  // however the bar was moved.
  void HandleEvent(tui::Event& event) override {
    if (event.what == tui::kEvMouseDown && OnThumb(event.mouse.where)) {
      Drag();
      event.Clear();
      return;
    }
    const int before = value();
    tui::ScrollBar::HandleEvent(event);
    if (event.what == tui::kEvKeyDown && Focused()) Key(event);
    if (value() != before) changed_(value());
  }

 private:
  bool OnThumb(tui::Point where) const {
    const tui::Point local = MakeLocal(where);
    return local.y == 0 && local.x == ColumnOf(value());
  }
  // Where the thumb of `delay` stands, as the scroll bar draws it.
  int ColumnOf(int delay) const {
    // The thumb moves between column 1 and the last column but one. In a bar 27 wide, delay 8
    // stands at 1 + 7 * 24 / 19 = 9 and delay 20 at 25.
    return 1 + (delay - kShortestDelay) * (Size().x - 3) / (kLongestDelay - kShortestDelay);
  }
  // The smallest delay whose thumb stands at column `x` or beyond it.
  int ValueAt(int x) const {
    // Some columns belong to no delay: in that bar delay 4 stands at column 4 and delay 5 at
    // column 6, so column 5 gives 5.
    int delay = kShortestDelay;
    while (delay < kLongestDelay && ColumnOf(delay) < x) ++delay;
    return delay;
  }
  // Runs its own event loop until the button is released; events other than mouse events are
  // dropped meanwhile.
  void Drag() {
    tui::Program* root = program();
    for (;;) {
      const tui::Event next = root->GetRawEvent();
      // Without this exit the loop would wait forever for a release once the input has ended.
      if (next.what == tui::kEvNothing && root->WaitEndsForLackOfInput()) return;
      if (!(next.what & tui::kEvMouse)) continue;
      // Only the column counts, so the pointer may leave the row, and beyond either end it holds
      // the thumb at the limit.
      const int x = std::clamp(MakeLocal(next.mouse.where).x, 1, Size().x - 2);
      if (ValueAt(x) != value()) {
        SetValue(ValueAt(x));
        changed_(value());
      }
      if (next.what == tui::kEvMouseUp) return;
    }
  }
  // Clears the event only for keys it uses, leaving the others for further handling.
  void Key(tui::Event& event) {
    switch (event.key.code) {
      case tui::kKeyLeft: SetValue(value() - 1); break;
      case tui::kKeyRight: SetValue(value() + 1); break;
      case tui::kKeyHome: SetValue(kShortestDelay); break;
      case tui::kKeyEnd: SetValue(kLongestDelay); break;
      default: return;
    }
    event.Clear();
  }

  std::function<void(int)> changed_;
};

}  // namespace

void RunMouseDialog(tui::Program& program, const SettingsStore& store) {
  Settings& settings = *store.settings;
  const std::uint16_t delay_before = settings.double_click_delay;
  auto choice = static_cast<std::uint32_t>(RightButtonChoice(settings.right_button_command));
  std::uint32_t reversed = settings.mouse_buttons_reversed ? 1 : 0;
  const auto set_delay = [&](int delay) {
    settings.double_click_delay = static_cast<std::uint16_t>(delay);
    program.mouse().double_click_ticks = delay;
  };

  tui::Form form({54, 12}, "Maus Einstellungen");
  form.RadioButtons({3, 3, 22, 7}, {"Nichts", "Liste", "Übersicht"_cp, "Kalender"}, &choice,
                    {.help_context = hc::kRightButton, .label = {{2, 2, 18, 3}, "~R~echter Knopf:"}})
      .Text({24, 3, 51, 4}, "++     +     +-     -    --");
  form.Custom(std::make_unique<DelayBar>(tui::Rect{24, 4, 51, 5}, delay_before, set_delay),
              {.label = {{24, 2, 44, 3}, "~M~aus Doppel-Klick"}});
  form.CheckBoxes({24, 6, 51, 7}, {"Knöpfe ~v~ertauschen"_cp}, &reversed, {.help_context = hc::kButtonsReversed})
      .Button({27, 9, 37, 11}, buttons::kOk.Titled("O~K~"))
      .Button({39, 9, 49, 11}, buttons::kCancel);
  if (form.Run(program) == kCmCancel) {
    // The settings may already hold a delay tried out with the bar; this resets them and the
    // running mouse together.
    set_delay(delay_before);
    return;
  }
  settings.right_button_command = kRightButtonCommands[choice];
  settings.mouse_buttons_reversed = reversed != 0;
  ApplySettingsToScreen(program, settings);
  store.Save();
}
