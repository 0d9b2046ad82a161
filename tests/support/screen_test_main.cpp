// The main of the test programs that run views on the headless screen: a script that runs out
// while a dialog, a menu or a drag still waits for input fails the running test, unless the test
// said it meant that (HeadlessBackend::ExpectRunOut).
#include <gtest/gtest.h>

#include "platform/tui/headless_backend.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tui::HeadlessBackend::SetRunOutReporter([](const std::string& message) { ADD_FAILURE() << message; });
  return RUN_ALL_TESTS();
}
