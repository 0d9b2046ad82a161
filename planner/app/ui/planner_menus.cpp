/*
 * Builds the planner's German menu tree and its status line definitions as plain values. Each
 * pull-down comes from its own function in the unnamed namespace, and PlannerMenu joins them into
 * one bar. Nothing here runs a command: an entry pairs a label with a command code, a number and,
 * for some, a shortcut text and a key event. No state is kept, so a call builds its result afresh.
 */
#include "planner/app/ui/planner_menus.h"

#include "common/text_literal.h"
#include "planner/commands/commands.h"

using namespace text_literals;
using tui::CodeKey;
using tui::Menu;

namespace {

// These helpers turn a key number or letter into the KeyEvent that menu and status entries take,
// so a binding reads as F(9) or CtrlF(9).
tui::KeyEvent F(int n) { return CodeKey(tui::FunctionKey(n)); }
tui::KeyEvent ShiftF(int n) { return CodeKey(tui::ShiftFunctionKey(n)); }
tui::KeyEvent CtrlF(int n) { return CodeKey(tui::CtrlFunctionKey(n)); }
tui::KeyEvent AltF(int n) { return CodeKey(tui::AltFunctionKey(n)); }
tui::KeyEvent Alt(char letter) { return CodeKey(tui::AltLetter(letter)); }
// The plain ü key.
constexpr tui::KeyEvent kUmlautU = tui::CharKey(0x81);

// The tildes enclose an entry's marked letter. Within each menu of this file these letters differ,
// and a new entry has to pick one its neighbours have not taken.
Menu SystemMenu() {
  return Menu()
      .Item("~T~aschenrechner", cm::kCalculator, 1004)
      .Item("~A~SCII-Tabelle", cm::kAsciiTable, 1005)
      .Item("Über ~K~orvadex"_cp, cm::kAbout, 1003);
}

// "Bereich" already marks B in this menu, so "Betriebssystem" marks its y and "Beenden" its first
// inner e.
Menu FileMenu() {
  return Menu()
      .Item("~A~bteilung", cm::kEditDepartments, 1011)
      .Item("~B~ereich", cm::kEditAreas, 1012)
      .Separator()
      .Item("~P~acken", cm::kPackFile, 1014)
      .Separator()
      .Item("Betriebss~y~stem", cm::kDosShell, 1015)
      .Item("B~e~enden", kCmQuit, 1013, "ALT-X", Alt('X'));
}

// The shortcut text and the key event are separate arguments. "<EINGABETASTE>" and "Leertaste"
// come without an event, so these entries name a key but do not bind it.
Menu AppointmentsMenu() {
  return Menu()
      .Item("~N~eu", cm::kNewAppointment, 1021, "F2", F(2))
      .Item("~B~earbeiten", cm::kEditAppointment, 1022, "<EINGABETASTE>")
      .Item("~L~öschen"_cp, cm::kDeleteAppointment, 1023)
      .Item("~D~atum ändern"_cp, cm::kChangeDate, 1024)
      .Item("~K~opieren", cm::kCopyAppointment, 1025)
      .Sub("~M~arkieren", 1026,
           Menu()
               .Item("~A~lles markieren", cm::kMarkAll, 1027)
               .Item("Alle Markierungen ~e~ntfernen", cm::kUnmarkAll, 1028)
               .Item("~Z~eile ändern"_cp, cm::kToggleMark, 1029, "Leertaste"))
      .Separator()
      .Item("~S~uchen", cm::kSearchText, 1030, "F7", F(7))
      .Item("~F~reien Termin suchen", cm::kFindFreeSlot, 1031, "F8", F(8))
      .Separator()
      .Sub("~P~lanung", 1032,
           Menu()
               .Item("~G~esamt", cm::kPlanAll, 1033)
               .Item("~L~iste", cm::kPlanList, 1034)
               .Item("~M~arkierte", cm::kPlanMarked, 1035)
               .Item("~Z~eile", cm::kPlanLine, 1036)
               .Separator()
               .Item("~V~orschau", cm::kPlanPreview, 1037));
}

// TAB and UMSCHALT+TAB stand in both submenus for different commands, by period in one and by day
// in the other. They are given as text only; as events, one key would belong to two entries.
Menu ViewMenu() {
  return Menu()
      .Sub("~L~iste", 1041,
           Menu()
               .Item("~N~eu", cm::kNewList, 1042, "F3", F(3))
               .Item("~V~orhergehender Zeitraum", cm::kPrevPeriod, 1043, "UMSCHALT+TAB")
               .Item("~F~olgender Zeitraum", cm::kNextPeriod, 1044, "TAB")
               .Separator()
               .Item("~D~rucken", cm::kPrintList, 1045))
      .Sub("Ü~b~ersicht"_cp, 1046,
           Menu()
               .Item("~N~eu", cm::kNewOverview, 1047, "F4", F(4))
               .Item("~V~orhergehender Tag", cm::kPrevDay, 1048, "UMSCHALT+TAB")
               .Item("~F~olgender Tag", cm::kNextDay, 1049, "TAB"));
}

// The numbers do not follow the display order (1054 stands before 1053): a number belongs to its
// entry and moves with it.
Menu OptionsMenu() {
  return Menu()
      .Item("~A~rbeitstag einrichten", cm::kWorkingDay, 1051)
      .Item("~F~arben", cm::kColours, 1052)
      .Item("~M~aus", cm::kMouse, 1054)
      .Item("~V~ideomodus (nur EGA/VGA)", cm::kVideoMode, 1053)
      .Item("~E~rinnerung . . .", cm::kReminder, 1056)
      .Separator()
      .Item("~D~okumentation", cm::kDocumentation, 1055);
}

// F9 alone and with Ctrl, Shift or Alt gives four different commands, so text and event must be
// changed together.
Menu CalendarMenu() {
  return Menu()
      .Item("~A~nzeigen", cm::kShowCalendar, 1061, "F9", F(9))
      .Item("~I~nformationen", cm::kCalendarInfo, 1062, "STRG+F9", CtrlF(9))
      .Item("~B~erechnungen", cm::kCalendarCalc, 1063, "UMSCHALT+F9", ShiftF(9))
      .Separator()
      .Item("~N~eues Datum", cm::kNewCalendarDate, 1064, "ALT+F9", AltF(9))
      .Sub("Ände~r~n"_cp, 1065,
           Menu()
               .Item("~W~ochentage", cm::kEditWeekdays, 1066)
               .Item("~M~onate", cm::kEditMonths, 1067)
               .Item("Wochen~e~nde", cm::kEditWeekend, 1068)
               .Item("~F~eiertage", cm::kEditHolidays, 1069))
      .Item("~S~peichern", cm::kSaveCalendar, 1070);
}

// Most commands here are the toolkit's own, from tui. "Überlappend" is the only entry of the file
// bound to a bare character key: kUmlautU holds 0x81, which is ü in code page 437. Ctrl-F5 is also
// bound to kCmResize in PlannerStatusLines.
Menu WindowMenu() {
  return Menu()
      .Item("~Ü~berlappend"_cp, tui::kCmCascade, 1081, "", kUmlautU)
      .Item("~U~ntereinander", tui::kCmTile, 1082)
      .Item("~B~ewegen", tui::kCmResize, 1083, "Strg-F5", CtrlF(5))
      .Item("~Z~oom", tui::kCmZoom, 1084, "F5", F(5))
      .Separator()
      .Item("~N~ächstes"_cp, tui::kCmNext, 1085, "F6", F(6))
      .Item("~V~origes", tui::kCmPrev, 1086, "Shift-F6", ShiftF(6))
      .Item("~S~chließen"_cp, kCmClose, 1087, "Alt-F3", AltF(3))
      .Separator()
      .Item("~L~iste", cm::kWindowList, 1088, "Alt-0", CodeKey(tui::AltDigit(0)));
}

// Alt-N, Alt-V and F1 are bound to the same commands in the help window's status line below; a
// changed key has to be changed in both places.
Menu HelpMenu() {
  return Menu()
      .Item("~H~ilfe", kCmHelp, 1090, "F1", F(1))
      .Item("~Z~uvor angezeigte Seite", cm::kHelpPrevious, 1091, "Alt-F1", AltF(1))
      .Separator()
      .Item("~I~nhaltsverzeichnis", cm::kHelpContents, 1092, "Strg-F1", CtrlF(1))
      .Item("S~t~ichwortverzeichnis", cm::kHelpIndex, 1093, "Shift-F1", ShiftF(1))
      .Separator()
      .Item("~N~ächste Hilfeseite"_cp, cm::kHelpNextPage, 1094, "Alt-N", Alt('N'))
      .Item("~V~orige Hilfeseite", cm::kHelpPrevPage, 1095, "Alt-V", Alt('V'));
}

}  // namespace

// The order of the Sub calls is the order of the pull-downs.
Menu PlannerMenu() {
  return Menu()
      .Sub("~≡~"_cp, 1002, SystemMenu())
      .Sub("~D~atei", 1010, FileMenu())
      .Sub("~T~ermine", 1020, AppointmentsMenu())
      .Sub("~A~nzeige", 1040, ViewMenu())
      .Sub("~O~ptionen", 1050, OptionsMenu())
      .Sub("~K~alender", 1060, CalendarMenu())
      .Sub("~F~enster", 1080, WindowMenu())
      .Sub("~H~ilfe", 1090, HelpMenu());
}

std::vector<tui::StatusDef> PlannerStatusLines() {
  // Both entries are shared by copy: help goes into the first two definitions, move into the last
  // two. The help window has its own F1 entry, with the same key and command under another label.
  const tui::StatusItem help = {"~F1~ Hilfe", F(1), kCmHelp};
  const tui::StatusItem move = {"", CtrlF(5), tui::kCmResize};
  return {
      {0, 1400, {help}},
      {hc::kDesktop, 1418, {{"~Alt-X~ Exit", Alt('X'), kCmQuit}, {"~F10~ Menü"_cp, F(10), tui::kCmMenu}, help, move}},
      {hc::kHelpWindow,
       hc::kHelpWindow,
       {{"~F1~ Hilfe zur Hilfe", F(1), kCmHelp},
        {"~Alt-N~ Nächste Seite"_cp, Alt('N'), cm::kHelpNextPage},
        {"~Alt-V~ Vorige Seite", Alt('V'), cm::kHelpPrevPage},
        {"~ESC~ schließen"_cp, CodeKey(tui::kKeyEsc), kCmClose},
        move}},
  };
}
