// The planner's standard buttons. Every dialog takes its OK, cancel, yes and no buttons from
// here, so that they issue the same commands, the OK button is the default one and each carries
// its help context. The titles are the ones most dialogs show; a dialog whose layout spells a
// button otherwise says so with Titled().
#pragma once

#include "common/text_literal.h"
#include "planner/commands/commands.h"
#include "platform/tui/controls.h"

namespace buttons {

using namespace text_literals;

inline constexpr auto kBackTitle = "~Z~urück"_cp;

inline constexpr tui::ButtonDef kOk{"O~k~", kCmOk, tui::kBfDefault, hc::kOk};
inline constexpr tui::ButtonDef kCancel{kBackTitle, kCmCancel, tui::kBfNormal, hc::kCancel};

// The message box's buttons, in the order it shows them, with help contexts of their own.
inline constexpr tui::ButtonDef kMessageYes{"~J~a", kCmYes, tui::kBfNormal, hc::kMessageYes};
inline constexpr tui::ButtonDef kMessageNo{"~N~ein", kCmNo, tui::kBfNormal, hc::kMessageNo};
inline constexpr tui::ButtonDef kMessageOk{"O~K~", kCmOk, tui::kBfNormal, hc::kMessageOk};
inline constexpr tui::ButtonDef kMessageCancel{"~A~bbr", kCmCancel, tui::kBfNormal, hc::kMessageCancel};

}  // namespace buttons
