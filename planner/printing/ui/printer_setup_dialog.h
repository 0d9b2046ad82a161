// The printer setup dialog "Drucker . . ." with the driver file dialog and the port dialog.
#pragma once

#include <string>

#include "planner/printing/printer_driver.h"
#include "planner/printing/printer_setup.h"
#include "planner/settings/settings_edits.h"
#include "platform/tui/program.h"

// Shows the printer part of the settings and the print options. "~D~rucken" and "O~k~" check the
// numbers in their order (the first invalid one shows its message and the dialog stays open),
// then store them with the port and the options, load a newly chosen driver file into *driver
// (its name is kept only when it loaded) and save the settings. "Abbruch" changes nothing.
// Returns true for "~D~rucken". A file port is taken relative to `start_directory`.
bool RunPrinterSetup(tui::Program& program, const SettingsStore& store, PrinterDriver* driver, PrintOptions* options,
                     const std::string& start_directory);

// The port dialog "Druckeranschluß": a device, or for "Datei" a file name asked for and made a
// port with PortForFileName in `start_directory`; a path longer than the settings keep is refused
// with a message. Returns the port chosen, or `port` when nothing was chosen.
std::string RunPortDialog(tui::Program& program, const std::string& port, const std::string& start_directory);
