#include "planner/appointments/text_search.h"

#include <filesystem>

#include "common/text.h"
#include "tests/planner/appointments/appointment_fixture.h"

namespace {

TEST(SearchPattern, CompiledForm) {
  // A # becomes \0 and a ^ becomes \1, and ignoring case turns the letters into capitals. The
  // length 5 is given because the string would otherwise end at the \0 behind the M.
  EXPECT_EQ(CompilePattern("m#e^r", true), std::string("M\0E\1R", 5));
  // A # in front of # or ^ is an escape and leaves the second character as a literal.
  EXPECT_EQ(CompilePattern("a##b#^c", false), "a#b^c");
  EXPECT_EQ(CompilePattern("x#", false), std::string("x\0", 2));
}

TEST(SearchPattern, Matches) {
  struct Case {
    const char* pattern;
    const char* text;
    bool ignore_case;
    bool matches;
  };
  // clang-format off
  const Case cases[] = {
      {"Meier", "Termin bei Meier", true, true},
      {"Meier", "Termin bei Mayer", true, false},
      {"M#er", "Meier", true, true},
      {"M#er", "Mayer", true, true},
      {"M#er", "Mai", true, false},
      {"M^ier", "Meier", true, true},
      {"M^ier", "Mayier", true, false},
      {"M^ier", "Mayier und Meier", true, true},
      {"T#0^7", "Termin 40017", true, true},  // the first 0 is not the one that fits
      {"#Meier", "Herr Meier", true, true},
      {"#Meier", "Herr Mayer", true, false},
      {"100##", "Zimmer 100#", true, true},
      {"100##", "Zimmer 100", true, false},
      {"^#", "x", true, true},  // nothing but wildcards
      {"^", "", true, true},
      {"^eier", "Eier", true, true},  // wildcards in front are without effect
      {"^#eier", "Eier", true, true},
      {"#^eier", "Eier", true, false},  // an escaped ^ in front is a literal
      {"#^", "a^b", true, true},  // an escaped ^
      {"", "", true, true},
      {"meier", "Meier", true, true},
      {"meier", "Meier", false, false},
      {"Meier", "Meier", false, true},
      {"a#^b", "ab", true, false},
      {"a^#b", "axyb", true, true},
      {"a^^c", "abbc", true, true},
      {"a^^c", "abc", true, false},
      {"x^", "xyz", true, true},  // text behind the pattern does not matter
      {"x^", "x", true, false},   // but a trailing ^ needs its character
      {"a#bc", "abxbc", true, true},  // a run passes a first b that does not fit
      {"a#b#c", "xaxxbxxc", true, true},
      {"a#b#c", "acb", true, false},
      {"\x81" "ber", "\x9a" "BER", true, true},  // ü and Ü (code page 437) are one letter
      {"\x81" "ber", "\x9a" "BER", false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(MatchPattern(c.text, CompilePattern(c.pattern, c.ignore_case), c.ignore_case), c.matches)
        << c.pattern << " in " << c.text;
  }
}

TEST_F(AppointmentFileTest, CollectMatchesScansLiveRecordsAndSortsTheHits) {
  // The later day is stored first, so the expected order, Mayer before Meier, comes from sorting
  // and not from the record numbers.
  Store(MakeAppointment(1, kMonday + 1, 600, 30, "Meier, Labor"));
  Store(MakeAppointment(1, kMonday, 600, 30, "Mayer"));
  Store(MakeAppointment(1, kMonday, 700, 30, "Schulz"));
  // This text fits the pattern as well; its absence from the hits shows that deleted records are
  // skipped.
  Appointment gone = MakeAppointment(2, kMonday, 600, 30, "Meier, gelöscht");
  ASSERT_TRUE(file_->StoreAppointment(&gone));
  gone.delete_on_store = true;
  ASSERT_TRUE(file_->StoreAppointment(&gone));
  AppointmentSet set;
  EXPECT_TRUE(CollectMatches(*file_, CompilePattern("m#er", true), true, &set));
  EXPECT_EQ(Texts(set), (std::vector<std::string>{"Mayer", "Meier, Labor"}));
}

class PackingTest : public AppointmentFileTest {
 protected:
  // Six appointments in reverse date order, so that record order and date order differ.
  void StoreSix() {
    for (int i = 1; i <= 6; ++i)
      ASSERT_EQ(Store(MakeAppointment(1, kMonday + 10 - i, 600, 30, "T" + std::to_string(i))), i);
  }
  std::vector<std::string> ByRecord() {
    std::vector<std::string> texts;
    file_->ForEachRecord(
        [&](const Appointment& a) { texts.push_back(std::to_string(a.record_number) + a.record.text); });
    return texts;
  }
  int close_views_ = 0;
  std::function<void()> close_views_command_ = [this] { ++close_views_; };
};

TEST_F(PackingTest, PackingKeepsTheOrderAndMakesTheNumbersDense) {
  StoreSix();
  Delete(2);
  Delete(5);
  const auto before = AllByDate();
  prompter_.Answer(kCmYes);
  PackAppointmentFile(*file_, close_views_command_);
  EXPECT_EQ(close_views_, 1);
  // T3, T4 and T6 move down into the gaps left by records 2 and 5 without overtaking each other.
  // The slot count is one more than the highest record number, 4.
  EXPECT_EQ(ByRecord(), (std::vector<std::string>{"1T1", "2T3", "3T4", "4T6"}));
  EXPECT_EQ(file_->Data().RecordSlots(), 5);
  EXPECT_EQ(file_->Data().FreeCount(), 0);
  EXPECT_EQ(AllByDate(), before);
  EXPECT_EQ(file_->CheckConsistency(), "");
  EXPECT_NE(prompter_.ShownUtf8().front().find("SICHERN.BAT"), std::string::npos);
  // Nothing but the files of the appointment file is left behind.
  Reopen();
  EXPECT_EQ(AllByDate(), before);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 5);  // PLAN.TER, PLAN.TE~ and the three indexes
}

TEST_F(PackingTest, NothingHappensWithoutFreeRecordsOrWithoutYes) {
  StoreSix();
  // No answer is prepared here, since without a free record a message appears in place of the
  // question.
  PackAppointmentFile(*file_, close_views_command_);
  EXPECT_EQ(prompter_.LastUtf8(), "\x03Packen nicht erforderlich!");
  Delete(3);
  prompter_.Answer(kCmNo);
  PackAppointmentFile(*file_, close_views_command_);
  EXPECT_EQ(close_views_, 0);
  EXPECT_EQ(file_->Data().FreeCount(), 1);
  EXPECT_EQ(ByRecord().size(), 5u);
}

}  // namespace
