/*
 * Checks the way between a recurrence rule and the text fields and list choices of its edit
 * dialogs. InputsOfRule fills a dialog from a rule, and ApplyRecurrenceInputs reads the fields
 * back, reports the first bad one as a message and writes the rule only when all are good. The
 * range table changes one field of a valid set at a time. The other tests cover what survives a
 * change of kind, how a holiday is found again and which dialog opens for a kind.
 */
#include "planner/recurrence/recurrence_inputs.h"

#include <gtest/gtest.h>

#include "tests/planner/recurrence/recurrence_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/scripted_prompter.h"

namespace {

class RecurrenceInputsTest : public ::testing::Test {
 protected:
  // The yearly dialog derives the date it shows from the current date, so a fixed day keeps the
  // expected years independent of the real clock.
  void SetUp() override { calendar_->SetCurrentDate(5, 1, 2026); }

  // Inputs that pass every check: N 1, the day, ordinal or week 1, count 3.
  static RecurrenceInputs Valid() {
    RecurrenceInputs inputs;
    // 1 lies inside every range tested below, so a message can only come from the one field a case
    // replaces.
    inputs.interval = "1";
    inputs.number = "1";
    inputs.count = "3";
    return inputs;
  }

  // Records the messages shown while inputs are applied. It is new for each test, so its list
  // starts empty.
  ScriptedPrompter prompter_;
  std::unique_ptr<HolidayCalendar> calendar_ = SmallHolidayCalendar();
};

// One input just outside its range (or the first value inside it, message nullptr).
struct RangeCase {
  RecurrenceDialog dialog;
  // A pointer to member lets one table aim at the interval, the number or the count without a test
  // for each.
  std::string RecurrenceInputs::*field;
  const char* typed;
  const char* message;  // nullptr: accepted
};

// Joins the fixture with the table parameter, so a case has both the calendar and the prompter.
class RangeCases : public RecurrenceInputsTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeCases, AValueJustOutsideItsRangeIsRefusedWithItsMessage) {
  const RangeCase& c = GetParam();
  RecurrenceInputs inputs = Valid();
  inputs.*c.field = c.typed;
  // The old rule differs from what the valid inputs would write, so even a partly written rule
  // would fail the comparison below.
  const RecurrenceRule before = MakeRule(kDaily, 7, 8, 9);
  RecurrenceRule rule = before;
  const bool accepted = ApplyRecurrenceInputs(c.dialog, inputs, *calendar_, &rule);
  // An accepted value must also be silent: success with a message shown would be a failure.
  if (c.message == nullptr) {
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(prompter_.shown().empty());
    return;
  }
  EXPECT_FALSE(accepted);
  EXPECT_EQ(rule, before) << "nothing is written";
  // The list must hold exactly this one message, so a second complaint about the same input fails
  // as well.
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>{c.message});
}

using D = RecurrenceDialog;
// Short names for the table, also used to tell the fields apart when the test names are built.
constexpr auto kInterval = &RecurrenceInputs::interval;
constexpr auto kNumber = &RecurrenceInputs::number;
constexpr auto kCount = &RecurrenceInputs::count;
// The texts are compared whole, including the capital or small letter after the colon and the \r.
// Daily and weekly share this one, and the three monthly dialogs share kMonths.
constexpr const char* kDistance = "Abstand: ungültige Eingabe (1 - 999)";
constexpr const char* kMonths = "Monate: Ungültige Eingabe (1 - 999)";
constexpr const char* kDay = "Tag: ungültige Eingabe\r(-36 - -1, 1 - 36)";
constexpr const char* kOrdinal = "Woche: Ungültige Eingabe\r(-5 - -1, 1 - 5)";
constexpr const char* kWeek = "Woche: Ungültige Eingabe\r(-4 - -1, 1 - 4)";
constexpr const char* kYears = "Anzahl Jahre: ungültige Eingabe (1 - 99)!";
constexpr const char* kDate = "Datum: ungültige Eingabe (1 - 31)";
// Here 0 is a valid number, the holiday itself; the other dialogs with a number field refuse it.
constexpr const char* kHolidayDistance = "Abstand: ungültige Eingabe (-99 - +99)";
constexpr const char* kCountMessage = "Anzahl Wiedervorlagen: ungültige Eingabe (0 - 999)";

// Limits are tested on both sides where it matters: 999 passes and 1000 does not. Text that is no
// number, such as x or an empty field, gets the same message as a number out of range, and a
// leading plus sign is accepted.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeCases,
    ::testing::Values(
        RangeCase{D::kDaily, kInterval, "0", kDistance}, RangeCase{D::kDaily, kInterval, "1000", kDistance},
        RangeCase{D::kDaily, kInterval, "999", nullptr}, RangeCase{D::kDaily, kInterval, "", kDistance},
        RangeCase{D::kWeekly, kInterval, "0", kDistance}, RangeCase{D::kWeekly, kInterval, "x", kDistance},
        RangeCase{D::kMonthlyDate, kInterval, "1000", kMonths}, RangeCase{D::kMonthlyWeekday, kInterval, "0", kMonths},
        RangeCase{D::kMonthlyWeek, kInterval, "-1", kMonths}, RangeCase{D::kMonthlyDate, kNumber, "37", kDay},
        RangeCase{D::kMonthlyDate, kNumber, "-37", kDay}, RangeCase{D::kMonthlyDate, kNumber, "0", kDay},
        RangeCase{D::kMonthlyDate, kNumber, "-36", nullptr}, RangeCase{D::kMonthlyWeekday, kNumber, "6", kOrdinal},
        RangeCase{D::kMonthlyWeekday, kNumber, "-6", kOrdinal}, RangeCase{D::kMonthlyWeekday, kNumber, "-5", nullptr},
        RangeCase{D::kMonthlyWeek, kNumber, "5", kWeek}, RangeCase{D::kMonthlyWeek, kNumber, "-5", kWeek},
        RangeCase{D::kMonthlyWeek, kNumber, "0", kWeek}, RangeCase{D::kMonthlyWeek, kNumber, "4", nullptr},
        RangeCase{D::kYearly, kInterval, "100", kYears}, RangeCase{D::kYearly, kInterval, "0", kYears},
        RangeCase{D::kYearly, kInterval, "99", nullptr}, RangeCase{D::kDateAndWeekday, kNumber, "32", kDate},
        RangeCase{D::kDateAndWeekday, kNumber, "0", kDate}, RangeCase{D::kHoliday, kNumber, "100", kHolidayDistance},
        RangeCase{D::kHoliday, kNumber, "-100", kHolidayDistance}, RangeCase{D::kHoliday, kNumber, "+99", nullptr},
        RangeCase{D::kHoliday, kNumber, "0", nullptr}, RangeCase{D::kDaily, kCount, "1000", kCountMessage},
        RangeCase{D::kHoliday, kCount, "-1", kCountMessage}, RangeCase{D::kWeekly, kCount, "0", nullptr}),
    [](const auto& info) {
      // googletest needs a different name for each case, so dialog, field and typed text are
      // joined. An empty input is written as a word, or nothing in the name would show what was
      // typed.
      const RangeCase& c = info.param;
      const char* field = c.field == kInterval ? "interval" : c.field == kNumber ? "number" : "count";
      return CaseName(std::string(RecurrenceDialogName(c.dialog)) + " " + field + " " +
                      (*c.typed ? c.typed : "nothing"));
    });

// All three fields are bad, yet only the message for the interval appears: checking ends at the
// first failure, and the user corrects one field at a time.
TEST_F(RecurrenceInputsTest, TheDialogsOwnChecksComeBeforeTheCount) {
  RecurrenceInputs inputs = Valid();
  inputs.interval = "0";
  inputs.number = "0";
  inputs.count = "x";
  RecurrenceRule rule;
  EXPECT_FALSE(ApplyRecurrenceInputs(D::kMonthlyDate, inputs, *calendar_, &rule));
  EXPECT_EQ(prompter_.ShownUtf8(), std::vector<std::string>{kMonths});
}

TEST_F(RecurrenceInputsTest, OpeningFillsOnlyTheDialogsOwnKindButAlwaysHandlingAndCount) {
  // Working days of the month share the dialog of the monthly date; `variant` tells the two apart.
  const RecurrenceRule working_day = MakeRule(kMonthlyWorkingDay, 2, -3, 0, kWorkingDayBefore, 0);
  const RecurrenceInputs monthly = InputsOfRule(D::kMonthlyDate, working_day, *calendar_);
  EXPECT_EQ(monthly.interval, "2");
  EXPECT_EQ(monthly.number, "-3");
  EXPECT_EQ(monthly.variant, 1u) << "Werktag";
  // The inputs hold the position in the dialog's list, not the handling value of the rule, so the
  // two sets of constants must not be mixed.
  EXPECT_EQ(monthly.handling, kItemBefore);
  EXPECT_EQ(monthly.unlimited, 1u) << "count 0 opens unlimited";
  // The count field stays empty rather than showing 0, since the unlimited box already says it.
  EXPECT_EQ(monthly.count, "");

  const RecurrenceInputs other = InputsOfRule(D::kWeekly, working_day, *calendar_);
  // The 2 and -3 belong to another kind and would mean something else in this dialog, so its own
  // fields stay at their defaults.
  EXPECT_EQ(other.interval, "");
  EXPECT_EQ(other.weekday, 0);
  EXPECT_EQ(other.handling, kItemBefore);

  const RecurrenceInputs weekly = InputsOfRule(D::kWeekly, MakeRule(kWeekly, 3, 4, 0, kSkip, 12), *calendar_);
  EXPECT_EQ(weekly.interval, "3");
  // For a weekly rule the second parameter is the weekday, here 4 for Friday.
  EXPECT_EQ(weekly.weekday, 4);
  EXPECT_EQ(weekly.handling, kItemSkip);
  EXPECT_EQ(weekly.count, "12");
  EXPECT_EQ(weekly.unlimited, 0u);
}

TEST_F(RecurrenceInputsTest, OkWritesTheCommonFieldsAndLeavesTheBytesOfOtherKinds) {
  // A yearly rule on 24 December every 2nd year becomes daily: Parameter2 and 3 stay.
  RecurrenceRule rule = MakeRule(kYearly, 24, 12, 2, kKeep, 5);
  // The rule is yearly, so the daily dialog opens with an empty interval, which would be refused;
  // the test has to type one.
  RecurrenceInputs inputs = InputsOfRule(D::kDaily, rule, *calendar_);
  inputs.interval = "3";
  ASSERT_TRUE(ApplyRecurrenceInputs(D::kDaily, inputs, *calendar_, &rule));
  EXPECT_EQ(rule.Kind(), kDaily);
  // The first parameter held the day 24 and now holds the interval 3. The month 12 and the 2 years
  // stay behind in the parameters a daily rule does not use.
  EXPECT_EQ(rule.Parameter1(), 3);
  EXPECT_EQ(rule.Parameter2(), 12);
  EXPECT_EQ(rule.Parameter3(), 2);
  // The count was read into the text field on opening and comes back from there unchanged.
  EXPECT_EQ(rule.Count(), 5);
  EXPECT_EQ(rule.CalendarKind(), 'G');

  inputs.unlimited = 1;
  inputs.count = "garbage";  // not read while unlimited
  inputs.handling = kItemAfter;
  ASSERT_TRUE(ApplyRecurrenceInputs(D::kDaily, inputs, *calendar_, &rule));
  EXPECT_EQ(rule.Count(), kUnlimitedCount);
  EXPECT_EQ(rule.Handling(), kWorkingDayAfter);
}

TEST_F(RecurrenceInputsTest, TheHolidayDialogFindsItsHolidayOnlyInACalendarOfTheSameKind) {
  RecurrenceRule rule = MakeRule(kHolidayRelative, 0, 0, 0, kSkip, 2);
  // Index 2 in the small calendar is Ostersonntag. The rule receives a copy of the holiday's
  // definition and no index, which is why the dialog has to search for it.
  rule.SetHolidayRelative(calendar_->GetHolidayRule(2), -2);  // two days before Ostersonntag
  const RecurrenceInputs same = InputsOfRule(D::kHoliday, rule, *calendar_);
  EXPECT_EQ(same.holiday, 2);
  EXPECT_EQ(same.number, "-2");
  // The rule says skip, but this dialog does not offer that choice and falls back to keeping the
  // date.
  EXPECT_EQ(same.handling, kItemKeep) << "no Überspringen here";

  // The calendar is of kind G. With another kind in the rule no holiday is looked up, and both
  // fields return to their defaults.
  rule.SetCalendarKind('E');
  const RecurrenceInputs other = InputsOfRule(D::kHoliday, rule, *calendar_);
  EXPECT_EQ(other.holiday, 0);
  EXPECT_EQ(other.number, "0");

  RecurrenceInputs chosen = same;
  chosen.holiday = 3;  // Ostermontag
  chosen.number = "5";
  // The rule still carries E at this point; applying the inputs replaces it with the calendar's
  // own kind, so the holiday can be found again.
  ASSERT_TRUE(ApplyRecurrenceInputs(D::kHoliday, chosen, *calendar_, &rule));
  EXPECT_EQ(rule.Kind(), kHolidayRelative);
  EXPECT_EQ(rule.HolidayDistance(), 5);
  // Opening had turned skip into keep, and pressing OK writes that back, so the skip is gone from
  // the rule.
  EXPECT_EQ(rule.Handling(), kKeep);
  EXPECT_EQ(rule.CalendarKind(), 'G');
  EXPECT_EQ(IdentifiedHoliday(*calendar_, rule), 3);
}

TEST_F(RecurrenceInputsTest, TheYearlyDialogShowsItsDayInTheNextYearThatHasIt) {
  // 29 February from 5 January 2026: 29 February 2028.
  const RecurrenceInputs leap = InputsOfRule(D::kYearly, MakeRule(kYearly, 29, 2, 1), *calendar_);
  // 2026 and 2027 have no 29 February, so the search runs on to the leap year 2028.
  EXPECT_EQ(leap.date, calendar_->DateToJulian(29, 2, 2028));
  EXPECT_EQ(leap.interval, "1");
  const RecurrenceInputs plain = InputsOfRule(D::kYearly, MakeRule(kYearly, 24, 12, 4), *calendar_);
  EXPECT_EQ(plain.date, calendar_->DateToJulian(24, 12, 2026));
  // At the end of the range the year before.
  calendar_->SetCurrentDate(1, 1, 2397);
  // From 2397 the next leap year would be 2400, past the last valid year 2399, so the search turns
  // back to 2396.
  EXPECT_EQ(InputsOfRule(D::kYearly, MakeRule(kYearly, 29, 2, 1), *calendar_).date,
            calendar_->DateToJulian(29, 2, 2396));
  // A rule of another kind starts at CurrentDate.
  EXPECT_EQ(InputsOfRule(D::kYearly, MakeRule(kDaily, 1), *calendar_).date, calendar_->CurrentDate());
}

TEST_F(RecurrenceInputsTest, EveryKindOpensItsOwnDialog) {
  // The index is the kind. Kind 0, no recurrence, and the unknown kind 11 both open the daily
  // dialog, so any stored rule can be edited.
  const RecurrenceDialog expected[] = {D::kDaily,       D::kDaily,          D::kDaily,          D::kMonthlyDate,
                                       D::kMonthlyDate, D::kMonthlyWeek,    D::kMonthlyWeekday, D::kYearly,
                                       D::kWeekly,      D::kDateAndWeekday, D::kHoliday,        D::kDaily};
  for (int kind = 0; kind < 12; ++kind) EXPECT_EQ(DialogOfKind(kind), expected[kind]) << kind;
}

}  // namespace
