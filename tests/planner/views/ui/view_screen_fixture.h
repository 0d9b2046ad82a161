// The appointment views on the headless screen: the appointment screens' fixture (department
// Labor 7, areas Raum A 1 "#" 60 minutes and Raum B 2 "*" 30 minutes, Monday 5 January 2026,
// working day 08:00-18:00) with the planner's palettes, a window list, the run's list settings,
// planning hooks that record what they are given, and the broadcasts of every store sent to the
// desktop as the application sends them.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "planner/commands/commands.h"
#include "planner/settings/settings.h"
#include "planner/views/ui/list_window.h"
#include "tests/planner/appointments/ui/appointment_screen_fixture.h"

class ViewScreenTest : public AppointmentScreenTest, private AppointmentListener {
 protected:
  void SetUp() override {
    AppointmentScreenTest::SetUp();
    std::array<std::string, 3> palettes;
    const auto defaults = Settings::DefaultPalettes();
    for (int kind = 0; kind < 3; ++kind) palettes[kind].assign(defaults[kind].begin(), defaults[kind].end());
    program_.SetPalettes(palettes);
    file_->SetListener(this);
    PlanningHooks hooks;
    hooks.plan_records = [this](const std::vector<std::int32_t>& records) { planned_ = records; };
    hooks.plan_line = [this](const Appointment& a) { planned_ = {a.record_number}; };
    hooks.preview = [this](const Appointment& a) { planned_ = {-a.record_number}; };
    views_.reset(new ViewScreens{*screens_, windows_, list_settings_, hooks});
  }
  void TearDown() override {
    for (tui::Window* window : program_.desktop()->Windows()) program_.desktop()->Remove(window);
    file_->SetListener(nullptr);
    AppointmentScreenTest::TearDown();
  }

  // Runs the program until the script is used up (Alt+X ends it).
  void Run() {
    screen_.PressCode(tui::AltLetter('x'));
    program_.Run();
  }
  // The title of the front window.
  std::string Title() const {
    const auto windows = program_.desktop()->Windows();
    return windows.empty() ? "" : windows.back()->Title(255);
  }

  // Makes `change` to the file unheard by the views (as changes missed while a server was out of
  // reach), then tells them to read again.
  void ChangeUnheard(const std::function<void()>& change) {
    file_->SetListener(nullptr);
    change();
    file_->SetListener(this);
    tui::View::Message(program_.desktop(), tui::kEvBroadcast, cm::kReadAgain, nullptr);
  }

  void AppointmentRemoved(const Appointment& stored) override { Broadcast(cm::kAppointmentRemoved, stored); }
  void AppointmentStored(const Appointment& stored) override { Broadcast(cm::kAppointmentStored, stored); }
  void Broadcast(std::uint16_t command, const Appointment& appointment) {
    tui::View::Message(program_.desktop(), tui::kEvBroadcast, command, const_cast<Appointment*>(&appointment));
  }

  WindowList windows_;
  ListSettings list_settings_;
  std::vector<std::int32_t> planned_;
  std::unique_ptr<ViewScreens> views_;
};
