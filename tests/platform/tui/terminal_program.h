// What terminal_program writes once its screen is up, for terminal_test to wait for.
#pragma once

inline constexpr char kTerminalProgramReady[] = "<terminal program ready>";
