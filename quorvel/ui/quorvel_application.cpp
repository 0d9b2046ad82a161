/*
 * Puts Quorvel's commands on the menu and status line and carries them out. Events go through
 * tui::Program first, and a command still standing afterwards is sent by Dispatch to a dialog or a
 * job. The size and format dialogs change help_window_rect_ and format_settings_ after OK, and the
 * two jobs read them when they start. A job runs to its end inside RunJob under its progress
 * window; a failed one sets exit_code_ and ends the program.
 */
#include "quorvel/ui/quorvel_application.h"

#include "common/text_literal.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"
#include "platform/tui/menus.h"
#include "quorvel/format_fields.h"
#include "quorvel/quorvel_run.h"
#include "quorvel/ui/progress_window.h"

using namespace text_literals;

namespace {

constexpr int kNormalRows = 25;
constexpr int kSmallFontRows = 50;
constexpr tui::Point kButtonSize = {10, 2};

// A number field of the format dialog with its label.
tui::InputOptions FieldInput(tui::LabelAt label) {
  return {.label = std::move(label), .filter = quorvel::IsNumberFieldCharacter};
}

}  // namespace

void QuorvelPrompter::OutOfMemory() {
  // \x03 centres the line. It is a literal of its own because a hex escape takes in the hex digits
  // that follow: joined with the D of "Der" it would read \x3D.
  MessageBox(
      "\x03"
      "Der freie Speicherplatz reicht nicht aus!",
      kMfError | kMfOkButton);
}

QuorvelApplication::QuorvelApplication(tui::Backend& backend, const std::string& parameter)
    : tui::Program(backend), prompter_(*this), prompter_scope_(&prompter_) {
  InitScreen();
  // The first letter decides: "a" and "Alt" keep the mode, "B" does not. The test for an empty
  // parameter has to come before parameter[0] is read.
  const bool keep_mode = !parameter.empty() && (parameter[0] == 'A' || parameter[0] == 'a');
  if (!keep_mode && backend.HasColours()) backend.RequestSize({Size().x, kSmallFontRows});
}

std::unique_ptr<tui::MenuBar> QuorvelApplication::CreateMenuBar(const tui::Rect& bounds) {
  tui::Menu help_file;
  help_file.Item("~H~ilfedatei erstellen", qcm::kCompileHelp, 0)
      .Item("~G~röße des Fensters bestimmen"_cp, qcm::kWindowSize, 0);
  // The constructor's size request depends on the same condition, so a screen without colours is
  // offered no mode change.
  if (backend().HasColours()) help_file.Item("~V~ideomodus ändern"_cp, qcm::kVideoMode, 0);
  tui::Menu menu;
  // 0xF0 is the code page 437 byte for ≡.
  menu.Sub("~\xF0~", 0, tui::Menu().Item("~Ü~ber Quorvel"_cp, qcm::kAbout, 0))
      .Sub("~H~ilfedatei", 0, std::move(help_file))
      .Sub("~D~okumentation", 0,
           tui::Menu()
               .Item("~F~ormat festlegen", qcm::kFormatDialog, 0)
               .Item("~D~atei formatieren", qcm::kFormatManual, 0));
  return std::make_unique<tui::MenuBar>(bounds, std::move(menu));
}

std::unique_ptr<tui::StatusLine> QuorvelApplication::CreateStatusLine(const tui::Rect& bounds) {
  return std::make_unique<tui::StatusLine>(
      bounds, std::vector<tui::StatusDef>{{0,
                                           0xFFFF,
                                           {{"~Alt-X~ Exit", tui::CodeKey(tui::AltLetter('X')), kCmQuit},
                                            {"~F10~ Menü"_cp, tui::CodeKey(tui::FunctionKey(10)), tui::kCmMenu}}}});
}

void QuorvelApplication::HandleEvent(tui::Event& event) {
  // Dispatch sees just what the base class leaves as a command. What Dispatch has handled is
  // cleared, so that nothing after this reacts to it again.
  tui::Program::HandleEvent(event);
  if (event.what == tui::kEvCommand && Dispatch(event.message.command)) event.Clear();
}

void QuorvelApplication::RunJob(tui::Point size, const std::string& text,
                                const std::function<quorvel::JobOutcome(ProgressWindow*)>& job) {
  // The desktop owns the window; progress is a borrowed pointer that must not be used after
  // Remove.
  auto* progress = desktop()->Insert(std::make_unique<ProgressWindow>(size, desktop()->Size(), text));
  // The job does not return to the event loop, so the window has to be drawn before it starts.
  Redraw();
  const quorvel::JobOutcome outcome = job(progress);
  desktop()->Remove(progress);
  if (outcome != quorvel::JobOutcome::kFailed) return;
  exit_code_ = quorvel::kExitError;
  EndModal(kCmQuit);
}

bool QuorvelApplication::Dispatch(std::uint16_t command) {
  switch (command) {
    case qcm::kAbout: MessageBox("\x03Quorvel V 1.0", kMfInformation | kMfOkButton); return true;
    case qcm::kWindowSize: SizeDialog(); return true;
    case qcm::kCompileHelp:
      RunJob({45, 8}, "Bitte warten - formatiere Hilfedatei!",
             [this](ProgressWindow* progress) { return quorvel::CompileHelpFile(help_window_rect_, progress); });
      return true;
    case qcm::kFormatDialog: FormatDialog(); return true;
    case qcm::kFormatManual:
      RunJob({40, 8}, "Bitte warten - formatiere Dokumentation!",
             [this](ProgressWindow* progress) { return quorvel::FormatManualFile(format_settings_, progress); });
      return true;
    case qcm::kVideoMode: VideoModeDialog(); return true;
    default: return false;
  }
}

// "Größe/Position": a dialog standing where the help window will stand, which the user moves and
// resizes to the help window's place.
void QuorvelApplication::SizeDialog() {
  const help::WindowRect& r = help_window_rect_;
  const tui::Point size = {r.right - r.left, r.bottom - r.top};
  // With the four flags both edges of a button follow the dialog's lower right corner, so the
  // buttons keep their size and their distance to it, while the text grows with the dialog.
  const std::uint8_t corner = tui::kGfGrowLoX | tui::kGfGrowHiX | tui::kGfGrowLoY | tui::kGfGrowHiY;
  tui::Form form(size, "Größe/Position"_cp);
  form.At({r.left, r.top})
      .Placeable(kSmallestWindow)
      .Text({2, 1, size.x - 13, size.y - 1},
            "Sie können die Größe ändern, indem Sie die rechte untere Ecke mit der Maus ziehen oder mit "
            "Shift+Pfeiltaste.\rDie Position ändern Sie mit den Pfeiltsten oder indem Sie den oberen Rand mit der "
            "Maus ziehen.\r\rZum Abschluß drücken Sie die Enter-Taste."_cp,
            {.grow_mode = tui::kGfGrowHiX | tui::kGfGrowHiY})
      .Button({size.x - 12, size.y - 6, size.x - 2, size.y - 4}, buttons::kOk, {.grow_mode = corner})
      .Focused()
      .Button({size.x - 12, size.y - 3, size.x - 2, size.y - 1}, buttons::kCancel, {.grow_mode = corner});
  if (form.Run(*this) != kCmOk) return;
  const tui::Rect bounds = form.Bounds();
  help_window_rect_ = {bounds.a.x, bounds.a.y, bounds.b.x, bounds.b.y};
}

void QuorvelApplication::FormatDialog() {
  quorvel::FormatFields fields = quorvel::FieldsOf(format_settings_);
  // Bit 0 is the first check box and bit 1 the second, so hyphenation and justification together
  // give 3. The bits are taken apart in the same order after Run.
  std::uint32_t switches = (format_settings_.hyphenation ? 1u : 0u) | (format_settings_.justification ? 2u : 0u);
  tui::Form form({53, 10}, "Format");
  form.Input({21, 2, 26, 3}, 3, &fields.page_lines, FieldInput({{2, 2, 21, 3}, "Zeilen ~p~ro Blatt:"}))
      .Input({21, 3, 26, 4}, 3, &fields.line_width, FieldInput({{2, 3, 21, 4}, "Z~e~ichen pro Zeile:"}))
      .Text({27, 2, 34, 3}, "Ränder:"_cp)
      .Input({40, 2, 44, 3}, 2, &fields.margin_left, FieldInput({{34, 2, 40, 3}, "~L~inks"}))
      .Input({40, 3, 44, 4}, 2, &fields.margin_top, FieldInput({{34, 3, 40, 4}, "~O~ben"}))
      .Input({40, 4, 44, 5}, 2, &fields.margin_bottom, FieldInput({{34, 4, 40, 5}, "~U~nten"}))
      .Text({44, 2, 51, 3}, "Zeichen")
      .Text({44, 3, 51, 4}, "Zeilen")
      .Text({44, 4, 51, 5}, "Zeilen")
      .CheckBoxes({3, 6, 24, 8}, {"~S~ilbentrennung", "~B~locksatz"}, &switches)
      .Buttons({28, 6}, kButtonSize, {12, 0}, {buttons::kOk, buttons::kCancel});
  // ApplyFields writes into this copy, so refused or cancelled input leaves format_settings_
  // untouched.
  quorvel::FormatSettings settings = format_settings_;
  // An error text is shown and makes the check fail; an empty one lets it pass. The lambda holds
  // references to fields and settings, which therefore must live until Run returns.
  form.Validate([&](std::uint16_t) {
    const std::string error = quorvel::ApplyFields(fields, &settings);
    if (!error.empty()) MessageBox("\x03" + error, kMfError | kMfOkButton);
    return error.empty();
  });
  if (form.Run(*this) != kCmOk) return;
  settings.hyphenation = (switches & 1u) != 0;
  settings.justification = (switches & 2u) != 0;
  format_settings_ = settings;
}

void QuorvelApplication::VideoModeDialog() {
  const bool small_font = Size().y > kNormalRows;
  std::uint32_t choice = small_font ? 1 : 0;
  tui::Form form({35, 7}, "Videomodus");
  form.RadioButtons({3, 2, 21, 4}, {"~2~5 Zeilen", "~4~3/50 Zeilen"}, &choice)
      .Button({22, 2, 32, 4}, buttons::kOk)
      .Button({22, 4, 32, 6}, buttons::kCancel);
  // Nothing is requested when the choice matches the present state: on 43 rows, choosing "43/50"
  // keeps 43 rather than asking for 50.
  if (form.Run(*this) != kCmOk || (choice == 1) == small_font) return;
  backend().RequestSize({Size().x, choice == 1 ? kSmallFontRows : kNormalRows});
}
