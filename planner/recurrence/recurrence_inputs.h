// The inputs behind the eight rule dialogs of the recurrence kinds ("Täglich" … "Feiertag"): what
// a dialog shows when it opens on a rule, and the checks and the writing of the rule on OK. The
// screens only collect the inputs; every refusal is shown here through the prompter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "planner/calendar/calendar_system.h"
#include "planner/recurrence/recurrence_rule.h"

class HolidayCalendar;

// The eight dialogs, numbered as the entries of the kind chooser of the appointment dialog.
enum class RecurrenceDialog : int {
  kDaily = 0,
  kMonthlyDate,
  kMonthlyWeekday,
  kMonthlyWeek,
  kYearly,
  kWeekly,
  kDateAndWeekday,
  kHoliday,
};
inline constexpr int kRecurrenceDialogCount = 8;

// Items of the holiday-handling radio buttons: "Anzeigen", "Werktag davor", "Werktag danach",
// "Überspringen" (not in "Feiertag").
enum HandlingItem : std::uint32_t { kItemKeep = 0, kItemBefore = 1, kItemAfter = 2, kItemSkip = 3 };

// What a rule dialog edits. Numbers stay as typed until OK.
struct RecurrenceInputs {
  std::string interval;                // "~A~lle": N of days, months, weeks or years
  std::string number;                  // the day, ordinal or week; "Datum + Wochentag": the day;
                                       // "Feiertag": the distance
  std::uint32_t variant = 0;           // "Täglich": 0 Tage, 1 Werktage; "Monatlich - Datum": 0 Tag, 1 Werktag
  int weekday = 0;                     // the focused entry of the weekday list
  int holiday = 0;                     // "Feiertag": the focused entry of the holiday list
  JulianDay date = 0;                  // "Jährlich": the date shown and picked in the month view
  std::uint32_t handling = kItemKeep;  // HandlingItem
  std::string count;                   // "An~z~ahl:"
  std::uint32_t unlimited = 0;         // "~U~nbegrenzt" (bit 0)
};

// How a rule dialog lays out its controls (recurrence_dialogs.cpp draws them).
enum class RecurrenceDialogShape {
  kTall,      // 13 rows: its own fields on top, the holiday handling and the count under them
  kWide,      // 10 rows: the handling on the left, its own fields, the weekday list on the right
  kCalendar,  // "Jährlich": the month view on the left, everything else beside it
};

// What one rule dialog is: its title and its entry in the kind chooser (code page 437, the entry
// with ~hot~ key), its size and shape, whether its holiday handling offers "Überspringen", the
// rule kinds it edits, and its own fields: how they are filled from a rule of one of its kinds,
// and how they are checked and written into a rule (false, and nothing written, at the first
// invalid input, which is reported).
struct RecurrenceDialogKind {
  std::string title;
  std::string choice;
  int width;
  int height;
  RecurrenceDialogShape shape;
  bool with_skip;
  std::array<int, 2> kinds;  // kNoRecurrence where it edits one kind only
  void (*fill)(const RecurrenceRule& rule, const HolidayCalendar& calendar, RecurrenceInputs* inputs);
  bool (*apply)(const RecurrenceInputs& inputs, const HolidayCalendar& calendar, RecurrenceRule* rule);
};

// The eight dialogs by RecurrenceDialog, in the chooser's order.
extern const std::array<RecurrenceDialogKind, kRecurrenceDialogCount> kRecurrenceDialogs;

inline const RecurrenceDialogKind& KindOfDialog(RecurrenceDialog dialog) {
  return kRecurrenceDialogs[static_cast<int>(dialog)];
}

// The dialog that edits rules of `kind` (kinds 0 and others: "Täglich").
RecurrenceDialog DialogOfKind(int kind);

// The inputs of `dialog` opened on `rule`: its own fields only when the rule has one of the
// dialog's kinds (otherwise empty, the lists at their first entry, the first radio button),
// holiday handling and count always. `calendar` is the active calendar (its CurrentDate is the
// start of "Jährlich" for a rule of another kind).
RecurrenceInputs InputsOfRule(RecurrenceDialog dialog, const RecurrenceRule& rule, const HolidayCalendar& calendar);

// Checks the inputs in the dialog's order and, when all are valid, writes the dialog's fields
// and the common ones (calendar kind, count, holiday handling, kind) into `rule`; fields of
// other kinds stay. The first invalid input is reported ("Abstand: ungültige Eingabe (1 - 999)"
// …), `rule` is left alone and the result is false.
bool ApplyRecurrenceInputs(RecurrenceDialog dialog, const RecurrenceInputs& inputs, const HolidayCalendar& calendar,
                           RecurrenceRule* rule);
