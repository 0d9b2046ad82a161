#include "planner/printing/ui/printer_setup_dialog.h"

#include "common/prompter.h"
#include "common/text.h"
#include "common/text_literal.h"
#include "planner/ui/standard_buttons.h"
#include "platform/os/system.h"
#include "platform/tui/file_dialog.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

constexpr std::uint32_t kFileChoice = kPrinterDevices.size();
constexpr int kNameWidth = 30;  // the driver and port texts beside their buttons

// The end of `text` that fits `width` columns: of a long path the file name tells most.
std::string Tail(const std::string& text, int width) {
  // A path of 40 characters shows its last 30.
  return static_cast<int>(text.size()) <= width ? text : text.substr(text.size() - width);
}

std::uint32_t PortChoice(const std::string& port) {
  for (std::uint32_t i = 0; i < kPrinterDevices.size(); ++i) {
    if (UpperCaseText(port) == kPrinterDevices[i]) return i;
  }
  return kFileChoice;
}

// The driver file chosen in the standard file dialog, relative to the current directory when it
// lies there (the settings keep at most kMaxPathLength characters); empty when cancelled.
std::string ChooseDriverFile(tui::Program& program) {
  tui::FileDialogOptions options;
  options.title = "Druckertreiber wählen"_cp;
  options.wildcard = "*.KVP";
  options.input_label = "~N~ame:";
  options.help_context = hc::kSetupDriver;
  std::string path = tui::RunFileDialog(program, options);
  // The slash at the end keeps a neighbour apart: with "/data/plan" as current directory,
  // "/data/plan2/x.kvp" must not be shortened.
  const std::string here = os::CurrentDirectory() + "/";
  if (path.compare(0, here.size(), here) == 0) path.erase(0, here.size());
  return path;
}

// An empty message means valid. False tells the form's validation that the values are refused,
// after the user has seen why.
bool RefuseInvalid(const std::string& message) {
  if (message.empty()) return true;
  MessageBox("\x03" + message, kMfError | kMfOkButton);
  return false;
}

// The setup's numbers as typed.
struct SetupTexts {
  // The input fields write into these strings through pointers, so the object has to outlive the
  // form.
  std::string lines, chars, left, top, bottom;

  explicit SetupTexts(const PrinterSetup& setup)
      : lines(std::to_string(setup.lines_per_page)),
        chars(std::to_string(setup.chars_per_line)),
        left(std::to_string(setup.left_margin)),
        top(std::to_string(setup.top_margin)),
        bottom(std::to_string(setup.bottom_margin)) {}

  // *setup with the numbers typed (-1 for a text that is no number).
  PrinterSetup Applied(PrinterSetup setup) const {
    // SetupNumber returns at most 999, so the casts lose nothing. A -1 from an empty field lies
    // below each lower limit, and PrinterSetupError refuses it. Port and driver file pass through
    // unchanged.
    setup.lines_per_page = static_cast<std::int16_t>(SetupNumber(lines));
    setup.chars_per_line = static_cast<std::int16_t>(SetupNumber(chars));
    setup.left_margin = static_cast<std::int16_t>(SetupNumber(left));
    setup.top_margin = static_cast<std::int16_t>(SetupNumber(top));
    setup.bottom_margin = static_cast<std::int16_t>(SetupNumber(bottom));
    return setup;
  }
};

// A number's input line: digits only.
tui::InputOptions NumberInput(std::uint16_t help_context, tui::LabelAt label) {
  return {.help_context = help_context, .label = std::move(label), .filter = [](std::uint8_t c) {
            return c >= '0' && c <= '9';
          }};
}

}  // namespace

std::string RunPortDialog(tui::Program& program, const std::string& port, const std::string& start_directory) {
  std::uint32_t choice = PortChoice(port);
  std::vector<std::string> items(kPrinterDevices.begin(), kPrinterDevices.end());
  items.push_back("Datei");
  tui::Form form({40, 12}, "Druckeranschluß"_cp);
  form.Text({2, 1, 38, 3}, "(" + port.substr(0, 72) + ")")
      .RadioButtons({2, 3, 14, 11}, items, &choice)
      .Buttons({26, 3}, {10, 2}, {0, 2}, {buttons::kOk, buttons::kCancel});
  if (form.Run(program) == kCmCancel) return port;
  if (choice < kFileChoice) return kPrinterDevices[choice];
  std::string name = port;
  if (InputBox("Dateiname angeben:", "~N~ame:", &name, kMaxPathLength, 0) == kCmCancel) return port;
  const std::string file_port = PortForFileName(name, start_directory);
  if (file_port.size() > kMaxPathLength) {
    // The settings file keeps no more of it.
    MessageBox("\003Der Pfad ist länger als 79 Zeichen!"_cp, kMfError | kMfOkButton);
    return port;
  }
  return file_port.empty() ? port : file_port;
}

bool RunPrinterSetup(tui::Program& program, const SettingsStore& store, PrinterDriver* driver, PrintOptions* options,
                     const std::string& start_directory) {
  PrinterSetup edited = store.settings->printer;
  SetupTexts texts(edited);
  std::uint32_t print_department = options->print_department ? 1 : 0;
  auto area_mode = static_cast<std::uint32_t>(options->area_mode);

  tui::StaticText* driver_text = nullptr;
  tui::StaticText* port_text = nullptr;
  tui::Form form({59, 17}, "Drucker . . .");
  form.Input({21, 2, 26, 3}, 3, &texts.lines,
             NumberInput(hc::kSetupLinesPerPage, {{2, 2, 21, 3}, "Zeilen pro ~B~latt :"}))
      .Input({21, 3, 26, 4}, 3, &texts.chars,
             NumberInput(hc::kSetupCharsPerLine, {{2, 3, 21, 4}, "Zeichen pro ~Z~eile:"}))
      .Input({21, 5, 25, 6}, 2, &texts.left,
             NumberInput(hc::kSetupLeftMargin, {{2, 5, 21, 6}, "Ränder -    ~l~inks:"_cp}))
      .Input({21, 6, 25, 7}, 2, &texts.top, NumberInput(hc::kSetupTopMargin, {{15, 6, 21, 7}, "~o~ben:"}))
      .Input({21, 7, 25, 8}, 2, &texts.bottom, NumberInput(hc::kSetupBottomMargin, {{14, 7, 21, 8}, "~u~nten:"}))
      .Button({27, 2, 57, 4}, {"~T~reiber:", cm::kChooseDriver, tui::kBfNormal, hc::kSetupDriver})
      .Text({27, 4, 57, 5}, Tail(edited.driver_file, kNameWidth), {.handle = &driver_text})
      .Button({27, 6, 57, 8}, {"~A~nschluß:"_cp, cm::kChoosePort, tui::kBfNormal, hc::kSetupPort})
      .Text({27, 8, 57, 9}, Tail(edited.port, kNameWidth), {.handle = &port_text})
      .CheckBoxes({2, 10, 30, 11}, {"Abteilun~g~ ausdrucken"}, &print_department,
                  {.help_context = hc::kSetupPrintDepartment})
      .RadioButtons({2, 12, 30, 15}, {"K~e~ine Bereiche", "~B~ereiche ausdrucken", "Bereiche als ~S~ymbol"}, &area_mode,
                    {.help_context = hc::kSetupAreaMode})
      .Buttons({38, 10}, {13, 2}, {0, 2},
               {{"~D~rucken", kCmYes, tui::kBfDefault, hc::kSetupPrint},
                {"O~k~", kCmOk, tui::kBfNormal, hc::kOk},
                buttons::kCancel.Titled("Abbruch")})
      .OnCommand(cm::kChooseDriver,
                 [&] {
                   const std::string chosen = ChooseDriverFile(program);
                   if (chosen.empty()) return;
                   edited.driver_file = chosen;
                   driver_text->SetText(Tail(chosen, kNameWidth));
                 })
      .OnCommand(cm::kChoosePort,
                 [&] {
                   edited.port = RunPortDialog(program, edited.port, start_directory);
                   port_text->SetText(Tail(edited.port, kNameWidth));
                 })
      .Validate([&](std::uint16_t) { return RefuseInvalid(PrinterSetupError(texts.Applied(edited))); });

  const std::uint16_t result = form.Run(program);
  if (result == kCmCancel) return false;
  ApplyPrinterSetup(texts.Applied(edited), store.settings, driver);
  options->print_department = print_department != 0;
  options->area_mode = static_cast<AreaPrintMode>(area_mode);
  store.Save();
  return result == kCmYes;
}
