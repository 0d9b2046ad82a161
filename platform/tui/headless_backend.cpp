/*
 * Plays the terminal for scripted runs: queued events are the input, stored screens the output.
 * Type, Click, DoubleClick and Freeze fill the queue, Poll hands it out with a clock of its own,
 * and Present keeps what was drawn for Find, Dump and the row functions to read. If the script
 * ends while something still waits, that moment's screen is kept and the destructor reports it
 * unless this was expected.
 */
#include "platform/tui/headless_backend.h"

#include <cstdlib>
#include <iostream>

#include "common/cp437.h"

namespace tui {

namespace {

// One reporter serves all backends; returning a reference lets SetRunOutReporter replace it.
HeadlessBackend::RunOutReporter& Reporter() {
  static HeadlessBackend::RunOutReporter reporter = [](const std::string& message) {
    std::cerr << message << std::endl;
    std::abort();
  };
  return reporter;
}

}  // namespace

HeadlessBackend::~HeadlessBackend() {
  if (ran_out_ && !run_out_expected_) {
    Reporter()(
        "The script ran out while a dialog, a menu or a drag still waited for input "
        "(ExpectRunOut says that this is meant). The screen then:\n" +
        ran_out_screen_);
  }
}

void HeadlessBackend::SetRunOutReporter(RunOutReporter reporter) { Reporter() = std::move(reporter); }

void HeadlessBackend::RanOutWhileWaiting() {
  if (ran_out_) return;
  ran_out_ = true;
  // Takes the live screen, so that the report shows what was waiting even after a freeze.
  for (int y = 0; y < live_screen_.Size().y; ++y) ran_out_screen_ += RowOf(live_screen_, y) + "\n";
}

void HeadlessBackend::Type(std::string_view utf8) {
  // After the conversion one byte is one key, so an umlaut of two UTF-8 bytes is a single press.
  for (const char c : cp437::FromUtf8(utf8)) PressKey(CharKey(static_cast<std::uint8_t>(c)));
}

void HeadlessBackend::Click(Point where, std::uint8_t button) {
  Push(Event::Mouse(kEvMouseDown, where, button));
  Event up = Event::Mouse(kEvMouseUp, where, 0);
  Push(up);
}

void HeadlessBackend::DoubleClick(Point where) {
  Click(where);
  Event second = Event::Mouse(kEvMouseDown, where, kLeftButton);
  second.mouse.double_click = true;  // marks the press as following at once
  Push(second);
  Push(Event::Mouse(kEvMouseUp, where, 0));
}

namespace {
// The script marker of Freeze.
constexpr std::uint16_t kFreezeMarker = 0xFFFF;
}  // namespace

void HeadlessBackend::Freeze() {
  // The marker keeps its place in the queue, so the screen freezes only after the events scripted
  // before it.
  Event marker;
  marker.message.command = kFreezeMarker;
  Push(marker);
}

void HeadlessBackend::Present(const ScreenBuffer& screen, Point cursor, bool cursor_visible) {
  live_screen_ = screen;
  if (frozen_) return;
  screen_ = screen;
  cursor_ = cursor;
  cursor_visible_ = cursor_visible;
  ++frames_;
}

Event HeadlessBackend::Poll(int) {
  // Before every event the user pauses, and the program does its idle work.
  if (!idled_ || script_.empty()) {
    idled_ = true;
    return Event{};
  }
  Event event = script_.front();
  script_.pop_front();
  idled_ = false;
  if (event.what == kEvNothing && event.message.command == kFreezeMarker) {
    frozen_ = true;
    return Event{};
  }
  // A press marked as the second of a double click arrives right after the first.
  now_ms_ += event.what == kEvMouseDown && event.mouse.double_click ? 10 : 300;
  // The mark serves the script alone; the program can tell the double click only by the clock,
  // which moved 10 instead of 300.
  event.mouse.double_click = false;
  return event;
}

std::string HeadlessBackend::RowOf(const ScreenBuffer& screen, int y) {
  std::string text;
  for (const char c : screen.Row(y))
    cp437::AppendUtf8(c == 0 ? U' ' : cp437::ToUnicode(static_cast<std::uint8_t>(c)), &text);
  return text;
}

std::string HeadlessBackend::RowText(int y) const { return RowOf(screen_, y); }

std::string HeadlessBackend::Dump() const {
  std::string dump;
  for (int y = 0; y < screen_.Size().y; ++y) dump += RowText(y) + "\n";
  return dump;
}

bool HeadlessBackend::RowContains(int y, std::string_view utf8) const {
  return RowText(y).find(utf8) != std::string::npos;
}

Point HeadlessBackend::Find(std::string_view utf8) const {
  // Searching in code page 437 makes the offset a column; in UTF-8 an umlaut further left would
  // shift it by one.
  const std::string wanted = cp437::FromUtf8(utf8);
  for (int y = 0; y < screen_.Size().y; ++y) {
    const auto x = screen_.Row(y).find(wanted);
    if (x != std::string::npos) return {static_cast<int>(x), y};
  }
  return {-1, -1};
}

}  // namespace tui
