/*
 * Plans recurring appointments on a real appointment file and reads the outcome back as dates with
 * their remaining counts. A run creates copies up to a limit date; the appointment it starts from
 * drops to 0, and what is left of the count moves to the last copy, where a later run can go on.
 * PlanSeries handles one series, PlanRecurrences several under one screen lock, and
 * PlanAppointment first checks the rule and asks for the limit. Most tests start on kMonday, 5
 * January 2026.
 */
#include "planner/recurrence/planning.h"

#include <gtest/gtest.h>

#include "tests/planner/recurrence/recurrence_test_support.h"
#include "tests/planner/recurrence/stored_series.h"
#include "tests/planner/store/file_store_fixture.h"

namespace {

// An appointment file in a temporary directory, the small holiday calendar and a planning
// context on both.
class PlanningTest : public FileStoreTest {
 protected:
  // The context holds plain pointers to objects owned by the fixture, so a test that reopens the
  // store must set context_.store again. The lock callback notes each call, and {true, false}
  // means locked once and released.
  void SetUp() override {
    FileStoreTest::SetUp();
    context_.store = store_.get();
    context_.calendar = calendar_.get();
    context_.lock_screen = [this](bool locked) { locks_.push_back(locked); };
  }

  JulianDay Jd(int day, int month, int year) const { return calendar_->DateToJulian(day, month, year); }

  // The leading :: is needed: this method hides the free function of the same name and would
  // otherwise be the one found.
  Appointment StoreSeries(const std::string& text, JulianDay date, const RecurrenceRule& rule, int start = kNoTime) {
    return ::StoreSeries(*file_, text, date, rule, start);
  }
  // "dd.mm.:count" for every appointment of the file, by date.
  std::vector<std::string> Series() { return StoredSeries(*file_, *calendar_, 6); }

  std::unique_ptr<HolidayCalendar> calendar_ = SmallHolidayCalendar();
  PlanningContext context_;
  std::vector<bool> locks_;
};

TEST_F(PlanningTest, CountThreeGivesExactlyThreeCopiesAndEveryCountEndsAtZero) {
  // The last argument of the rule is the count. Three copies use it up on 6, 7 and 8 January, long
  // before the limit in 2030, so no appointment has anything left to plan.
  const Appointment base = StoreSeries("Visite", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, 3));
  EXPECT_TRUE(PlanSeries(base, Jd(1, 1, 2030), context_));
  EXPECT_EQ(Series(), (std::vector<std::string>{" 5. 1.:0", " 6. 1.:0", " 7. 1.:0", " 8. 1.:0"}));
  EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(PlanningTest, UnlimitedCountStaysOnTheLastCopy) {
  // Weekly on Friday, moved to the working day before: Good Friday becomes Thursday.
  const Appointment base =
      StoreSeries("Runde", Jd(27, 3, 2026), MakeRule(kWeekly, 1, 4, 0, kWorkingDayBefore, kUnlimitedCount));
  // Weekdays count from Monday as 0, so 4 is Friday. Good Friday, 3 April, moves to the 2nd, yet
  // the next copy is on the 10th: the series goes on from the Friday, not from the moved date. The
  // unlimited count, -1, passes to the newest copy and does not shrink.
  EXPECT_TRUE(PlanSeries(base, Jd(17, 4, 2026), context_));
  EXPECT_EQ(Series(), (std::vector<std::string>{"27. 3.:0", " 2. 4.:0", "10. 4.:0", "17. 4.:-1"}));

  // Planning the last copy continues the series after it.
  AppointmentSet set;
  // The copy is read from the file, since `base` still holds the old date and count.
  ASSERT_TRUE(file_->QueryByDate(&set, Jd(17, 4, 2026), Jd(17, 4, 2026)));
  ASSERT_EQ(set.Count(), 1);
  EXPECT_TRUE(PlanSeries(*set.At(0), Jd(24, 4, 2026), context_));
  EXPECT_EQ(Series().back(), "24. 4.:-1");
  EXPECT_EQ(Series().size(), 5u);
}

TEST_F(PlanningTest, AMovedOccurrenceLosesNoFollowingOneInThisRunOrTheNext) {
  // Weekly on Friday, moved to the working day after: Good Friday goes over Easter to Tuesday.
  const Appointment base = StoreSeries("Runde", Jd(27, 3, 2026), MakeRule(kWeekly, 1, 4, 0, kWorkingDayAfter, 4));
  // Good Friday moves to 7 April, inside the limit of the 8th, and the next Friday, the 10th, lies
  // beyond it. One of four occurrences is used, so the copy carries 3, which the second run spends
  // on 10, 17 and 24 April.
  EXPECT_TRUE(PlanSeries(base, Jd(8, 4, 2026), context_));
  EXPECT_EQ(Series(), (std::vector<std::string>{"27. 3.:0", " 7. 4.:3"}));
  // The copy on Tuesday, planned later, goes on with the Friday after Good Friday.
  AppointmentSet set;
  ASSERT_TRUE(file_->QueryByDate(&set, Jd(7, 4, 2026), Jd(7, 4, 2026)));
  ASSERT_EQ(set.Count(), 1);
  EXPECT_TRUE(PlanSeries(*set.At(0), Jd(1, 6, 2026), context_));
  EXPECT_EQ(Series(), (std::vector<std::string>{"27. 3.:0", " 7. 4.:0", "10. 4.:0", "17. 4.:0", "24. 4.:0"}));
}

TEST_F(PlanningTest, ALimitBeforeTheFirstOccurrenceStoresNothing) {
  const Appointment base = StoreSeries("Visite", kMonday, MakeRule(kDaily, 2, 0, 0, kKeep, 3));
  // Storing the base appointment has already changed the file. Closing and reopening it, and
  // clearing the events, leaves a clean start, so Changed() and the listener report what
  // PlanSeries does and nothing else.
  file_->Close(false);
  ReopenStore();
  context_.store = store_.get();
  listener_.events.clear();
  // With a step of two days the first copy would fall on 7 January, one day after the limit.
  // Having nothing to plan still counts as success.
  EXPECT_TRUE(PlanSeries(base, kMonday + 1, context_));
  EXPECT_EQ(Series(), (std::vector<std::string>{" 5. 1.:3"}));
  EXPECT_TRUE(listener_.events.empty());
  EXPECT_FALSE(file_->Changed());
}

TEST_F(PlanningTest, AbortAfterTheSecondOccurrenceLeavesTheRestOnThatCopy) {
  const Appointment base = StoreSeries("Visite", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, 10));
  int polls = 0;
  // Polled once per stored copy: the second poll comes after 7 January and stops the run, so 10 -
  // 2 = 8 stay on that copy. An abort is not a failure, and the call returns true.
  context_.abort_requested = [&] { return ++polls == 2; };
  EXPECT_TRUE(PlanSeries(base, Jd(1, 1, 2030), context_));
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(Series(), (std::vector<std::string>{" 5. 1.:0", " 6. 1.:0", " 7. 1.:8"}));
}

TEST_F(PlanningTest, NoFurtherOccurrenceIsReportedAndKeepsWhatWasLeft) {
  // Day 30 of every month from November 2399: December is the last month there is.
  const Appointment base =
      StoreSeries("Ende", Jd(15, 11, 2399), MakeRule(kMonthlyDate, 1, 30, 0, kKeep, kUnlimitedCount));
  // The first copy falls in the month after the base appointment, so 30 November is left out and
  // 30 December is the first. The next one would lie past the end of the calendar; the run reports
  // that, but the copy stays stored and keeps the unlimited count.
  EXPECT_FALSE(PlanSeries(base, CalendarSystem::kLastJulianDay, context_));
  EXPECT_EQ(prompter_.LastUtf8(), "\x03Gewählter Kalender ungültig!");
  EXPECT_EQ(Series(), (std::vector<std::string>{"15.11.:0", "30.12.:-1"}));

  // Without any occurrence the base appointment keeps its count.
  const Appointment last = StoreSeries("Letzter", CalendarSystem::kLastJulianDay, MakeRule(kDaily, 1, 0, 0, kKeep, 4));
  EXPECT_FALSE(PlanSeries(last, CalendarSystem::kLastJulianDay, context_));
  EXPECT_EQ(Series().back(), "31.12.:4");
  EXPECT_EQ(prompter_.shown().size(), 2u);
}

TEST_F(PlanningTest, NothingHappensWithoutACalendar) {
  const Appointment base = StoreSeries("Visite", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, 3));
  context_.calendar = nullptr;
  EXPECT_FALSE(PlanSeries(base, Jd(1, 1, 2030), context_));
  EXPECT_EQ(Series(), (std::vector<std::string>{" 5. 1.:3"}));
}

TEST_F(PlanningTest, ARefusedCopyStopsThisAndEveryFurtherSeries) {
  // 10:00 on Wednesday is taken: the third copy of the first series is refused.
  ASSERT_NE(Store(MakeAppointment(1, kMonday + 2, 600, 30, "Belegt")), 0);
  const Appointment timed = StoreSeries("A", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, 5), 600);
  const Appointment untimed = StoreSeries("B", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, 5));
  // Series "A" gets its copy on 6 January and is refused on the 7th. Its base and that copy both
  // show 0 afterwards, so the rest of the count is not carried on. "B" keeps its 5 because it is
  // not started, and the screen is unlocked in spite of the failure.
  EXPECT_FALSE(PlanRecurrences({timed.record_number, untimed.record_number}, Jd(1, 1, 2030), context_));
  EXPECT_EQ(Series(), (std::vector<std::string>{" 5. 1.:0", " 5. 1.:5", " 6. 1.:0", " 7. 1.:0"}));
  EXPECT_EQ(locks_, (std::vector<bool>{true, false}));
}

TEST_F(PlanningTest, AllPlannableAppointmentsOfTheFileArePlannedFromTheFile) {
  const Appointment first = StoreSeries("A", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, 1));
  // Two kinds of appointment must be passed over: one whose kind is "none" although a count of 5
  // is left in the rule, and one with a valid kind but a count of 0.
  RecurrenceRule stale = MakeRule(kDaily, 1, 0, 0, kKeep, 5);
  stale.SetKind(kNoRecurrence);
  StoreSeries("ohne", kMonday + 1, stale);
  StoreSeries("null", kMonday + 1, MakeRule(kDaily, 1, 0, 0, kKeep, 0));
  const Appointment second = StoreSeries("B", kMonday, MakeRule(kWeekly, 1, 0, 0, kKeep, kUnlimitedCount));
  std::vector<std::int32_t> plannable;
  ASSERT_TRUE(CollectPlannable(*store_, Jd(31, 12, 2399), &plannable));
  EXPECT_EQ(plannable, (std::vector<std::int32_t>{first.record_number, second.record_number}));

  // Up to 12 January "A" gets its single copy on the 6th and "B" one on the 12th, which takes over
  // the -1. That copy is then the one plannable appointment left.
  EXPECT_TRUE(PlanRecurrences(plannable, Jd(12, 1, 2026), context_));
  // On 6 January by text: the copy of "A", "null", "ohne".
  EXPECT_EQ(Series(),
            (std::vector<std::string>{" 5. 1.:0", " 5. 1.:0", " 6. 1.:0", " 6. 1.:0", " 6. 1.:5", "12. 1.:-1"}));
  ASSERT_TRUE(CollectPlannable(*store_, Jd(31, 12, 2399), &plannable));
  EXPECT_EQ(plannable.size(), 1u) << "only the copy that carries the rest";
}

TEST_F(PlanningTest, PlanAppointmentChecksTheRuleAndAsksTheLimit) {
  std::vector<std::string> titles;
  JulianDay answer = 0;
  // Captures by reference, so setting `answer` later changes the reply: 0 acts as a cancelled
  // question, any other value as the date entered. The titles show how often the question was
  // asked.
  const DatePromptFn ask = [&](std::string_view title, JulianDay* date) {
    titles.emplace_back(title);
    if (answer == 0) return false;
    *date = answer;
    return true;
  };
  Appointment none = MakeAppointment(1, kMonday, kNoTime, 30, "Ohne");
  PlanAppointment(none, context_, ask);
  EXPECT_EQ(prompter_.LastUtf8(), "\x03Keine Wiedervorlage gewünscht!");
  const Appointment zero = StoreSeries("Null", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, 0));
  PlanAppointment(zero, context_, ask);
  EXPECT_EQ(prompter_.LastUtf8(), "\003Anzahl Wiedervorlagen = 0!");
  EXPECT_TRUE(titles.empty());

  const Appointment base = StoreSeries("Visite", kMonday, MakeRule(kDaily, 1, 0, 0, kKeep, 2));
  PlanAppointment(base, context_, ask);  // cancelled
  // The two are "Null" and "Visite": cancelling stores nothing and does not touch the screen lock.
  // The confirmed run below adds two copies, which makes four.
  EXPECT_EQ(Series().size(), 2u);
  EXPECT_TRUE(locks_.empty());
  answer = Jd(1, 1, 2030);
  PlanAppointment(base, context_, ask);
  EXPECT_EQ(titles, (std::vector<std::string>{"Planen bis wann?", "Planen bis wann?"}));
  EXPECT_EQ(Series().size(), 4u);
  EXPECT_EQ(locks_, (std::vector<bool>{true, false}));
}

TEST_F(PlanningTest, PreviewNeedsARuleAndACalendar) {
  std::vector<std::string> shown;
  const PreviewDialogFn show = [&](const std::vector<std::string>& lines) { shown = lines; };
  RecurrencePreview(MakeAppointment(1, kMonday, kNoTime, 30, "Ohne"), calendar_.get(), show);
  EXPECT_EQ(prompter_.LastUtf8(), "\x03Keine Wiedervorlage angegeben!");
  Appointment weekly = MakeAppointment(1, kMonday, kNoTime, 30, "Woche");
  weekly.record.recurrence = MakeRule(kWeekly, 1, 0, 0, kKeep, 0).Bytes();
  // Without a calendar the preview neither opens nor reports anything; the message count of 1 at
  // the end still stems from the appointment without a rule.
  RecurrencePreview(weekly, nullptr, show);
  EXPECT_TRUE(shown.empty());
  RecurrencePreview(weekly, calendar_.get(), show);
  // A count of 0 does not keep the preview from listing ten dates, and the list begins with the
  // first repetition, 12 January, not with the appointment's own day.
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown[0], "12. 1. 2026 (Montag)");
  EXPECT_EQ(prompter_.shown().size(), 1u);
}

}  // namespace
