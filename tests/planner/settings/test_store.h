// Settings saved into a fresh directory, with a screen that records mode switches (tests).
#pragma once

#include <vector>

#include "planner/settings/settings_edits.h"
#include "tests/support/temp_dir.h"

// A screen of `mode` whose switches are recorded and take effect (unless it keeps its size).
class RecordingScreen : public ScreenControl {
 public:
  std::uint16_t CurrentScreenMode() const override { return mode; }
  void SetScreenMode(std::uint16_t new_mode) override {
    switches.push_back(new_mode);
    if (!keeps_size) mode = new_mode;
  }
  std::uint16_t mode = kScreenColour;
  bool keeps_size = false;  // a terminal that ignores size requests
  std::vector<std::uint16_t> switches;
};

struct TestStore : TempDir {
  Settings settings;
  RecordingScreen screen;
  SettingsStore store{&settings, File("PLAN.CFG"), &screen};

  // PLAN.CFG as saved, empty when nothing was saved.
  std::string Saved() const { return Read("PLAN.CFG"); }
  // What PLAN.CFG must hold for the settings now.
  std::string Expected() const { return EncodeSettings(settings, screen.mode); }
};
