/*
 * Runs the appointment store against files in a temporary directory: PLAN.TER holds fixed-length
 * records, and three index files order them by date, department and area. Most tests store through
 * the fixture's file_, then compare query results, the listener's events and the boxes the
 * prompter caught. Tests that damage or replace files do so on a closed set or on a copy and then
 * open it, because opening is where the indexes are trusted or rebuilt. Closing can also ask
 * whether to keep the changes of the run, which rests on the backup PLAN.TE~ taken before the
 * first store.
 */
#include <cstring>
#include <filesystem>

#include "planner/appointments/appointment.h"
#include "platform/os/file.h"
#include "tests/planner/appointments/appointment_fixture.h"

namespace {

TEST(AppointmentRecord, BytesOfTheRecordAndTheKeys) {
  // The two bytes of the area and of the department differ, as do the lower three of the date, so
  // a swapped byte order or swapped fields cannot pass unnoticed.
  Appointment a = MakeAppointment(0x0102, 0x00A0B0C0, 510, 45, "Meier", 0x0304);
  a.record.recurrence[0] = 7;
  a.record.recurrence[16] = 9;
  std::uint8_t bytes[kAppointmentRecordLength];
  EncodeRecord(a.record, bytes);
  EXPECT_EQ(bytes[4], 0x04);  // department, little-endian
  EXPECT_EQ(bytes[6], 0x02);  // area
  EXPECT_EQ(bytes[8], 5);     // text length
  EXPECT_EQ(std::memcmp(bytes + 9, "Meier", 5), 0);
  EXPECT_EQ(bytes[109], 0xC0);
  EXPECT_EQ(bytes[113], 510 & 0xFF);
  EXPECT_EQ(bytes[115], 45);
  // The recurrence entries take one byte each: entry 0 is at 117, so entry 16 is at 117 + 16 =
  // 133.
  EXPECT_EQ(bytes[117], 7);
  EXPECT_EQ(bytes[133], 9);
  EXPECT_EQ(bytes[134] | bytes[135], 0);
  const AppointmentRecord back = DecodeRecord(bytes);
  EXPECT_EQ(back.text, "Meier");
  EXPECT_EQ(back.recurrence, a.record.recurrence);
  // The keys are big-endian, unlike the record, so plain byte order is also numeric order. 510
  // becomes 01 FE, between the date and the department 03 04. The explicit length 10 is needed
  // because the key starts with a zero byte, where a C string would end.
  EXPECT_EQ(DateKey(a.record), std::string("\x00\xA0\xB0\xC0\x01\xFE\x03\x04\x01\x02", 10));
  // The number being searched leads and date and time follow, so the entries of one department lie
  // together in time order; AreaKey does the same for areas.
  EXPECT_EQ(DepartmentKey(a.record), std::string("\x03\x04\x00\xA0\xB0\xC0\x01\xFE\x01\x02", 10));
  EXPECT_EQ(AreaKey(a.record), std::string("\x01\x02\x00\xA0\xB0\xC0\x01\xFE\x03\x04", 10));

  bytes[8] = 250;  // a length byte beyond the field is cut to the field
  EXPECT_EQ(DecodeRecord(bytes).text.size(), static_cast<std::size_t>(kMaxAppointmentText));

  AreaCollection areas;
  const Appointment fresh = NewAppointment(kMonday, areas);
  EXPECT_EQ(fresh.record.start_time, kNoTime);
  EXPECT_EQ(fresh.record.duration, 5);
  EXPECT_EQ(fresh.record.date, kMonday);
}

TEST_F(AppointmentFileTest, StoreReadAndReuseOfADeletedRecord) {
  const std::int32_t first = Store(MakeAppointment(1, kMonday, 600, 30, "Eins"));
  const std::int32_t second = Store(MakeAppointment(1, kMonday, 700, 30, "Zwei"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  Appointment read;
  read.record_number = second;
  ASSERT_TRUE(file_->ReadAppointment(&read));
  EXPECT_EQ(read.record.text, "Zwei");
  EXPECT_EQ(read.sort_key.size(), 6u);

  // Deleting is a store with delete_on_store set; the listener is then told "-" with the number
  // and text of the record that went.
  Appointment gone = read;
  gone.delete_on_store = true;
  EXPECT_TRUE(file_->StoreAppointment(&gone));
  EXPECT_EQ(AllByDate(), std::vector<std::string>{"Eins"});
  EXPECT_EQ(Store(MakeAppointment(1, kMonday, 700, 30, "Drei")), second);  // the free record is reused
  EXPECT_EQ(listener_.events, (std::vector<std::string>{"+1:Eins", "+2:Zwei", "-2:Zwei", "+2:Drei"}));
}

TEST_F(AppointmentFileTest, ChangingAnAppointmentMovesItsKeys) {
  Appointment a = MakeAppointment(1, kMonday, 600, 30, "Alt");
  ASSERT_TRUE(file_->StoreAppointment(&a));
  a.record.text = "Neu";
  a.record.date = kMonday + 1;
  a.record.area_id = 2;
  // The appointment kept its record number from the first store, so this is a change and not a new
  // record. Its fields already hold the new values, so the keys to remove must come from what was
  // stored before.
  ASSERT_TRUE(file_->StoreAppointment(&a));
  AppointmentSet by_area;
  // The range covers both the old and the new date, so an entry left behind under area 1 would
  // show up here.
  EXPECT_TRUE(file_->QueryByArea(&by_area, 1, 0, kMonday + 10));
  EXPECT_TRUE(by_area.Empty());
  EXPECT_TRUE(file_->QueryByArea(&by_area, 2, 0, kMonday + 10));
  EXPECT_EQ(Texts(by_area), std::vector<std::string>{"Neu"});
  EXPECT_EQ(listener_.events, (std::vector<std::string>{"+1:Alt", "-1:Alt", "+1:Neu"}));
  // The same date and time again still removes and re-adds the keys: still one entry each.
  ASSERT_TRUE(file_->StoreAppointment(&a));
  EXPECT_EQ(AllByDate(), std::vector<std::string>{"Neu"});
}

TEST_F(AppointmentFileTest, QueriesSelectByTheirIndexAndRange) {
  // Stored out of time order on purpose: the order of the results below can then come only from
  // the index and not from the record numbers.
  Store(MakeAppointment(1, kMonday, kNoTime, 5, "ohne Zeit", 1));
  Store(MakeAppointment(1, kMonday, 900, 30, "spät", 2));
  Store(MakeAppointment(2, kMonday, 480, 30, "früh", 1));
  Store(MakeAppointment(1, kMonday + 1, 480, 30, "morgen", 1));
  Store(MakeAppointment(2, kMonday - 1, 480, 30, "gestern", 2));
  struct Case {
    const char* what;
    int kind;  // 0 department, 1 area, 2 date
    int number;
    JulianDay from, to;
    std::vector<std::string> texts;
  };
  // Within a day the start time decides, and kNoTime sorts behind every real time: on Monday 480,
  // 900, none. Both ends of the range are included, so kMonday to kMonday is one whole day, and
  // 2147483647, the largest 32-bit day, leaves the end open.
  const Case cases[] = {
      {"one day, no time last", 2, 0, kMonday, kMonday, {"früh", "spät", "ohne Zeit"}},
      {"two days", 2, 0, kMonday, kMonday + 1, {"früh", "spät", "ohne Zeit", "morgen"}},
      {"nothing in the range", 2, 0, kMonday + 5, kMonday + 9, {}},
      {"area 1", 1, 1, 0, 2147483647, {"spät", "ohne Zeit", "morgen"}},
      {"area 2 from monday", 1, 2, kMonday, kMonday, {"früh"}},
      {"department 2", 0, 2, 0, 2147483647, {"gestern", "spät"}},
      {"department 3", 0, 3, 0, 2147483647, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppointmentSet set;
    bool done = c.kind == 0   ? file_->QueryByDepartment(&set, c.number, c.from, c.to)
                : c.kind == 1 ? file_->QueryByArea(&set, c.number, c.from, c.to)
                              : file_->QueryByDate(&set, c.from, c.to);
    EXPECT_TRUE(done);
    EXPECT_EQ(Texts(set), c.texts);
    // The set remembers the query that filled it; the numbers used for kind here must match the
    // order of its enumeration.
    EXPECT_EQ(static_cast<int>(set.query_kind), c.kind);
    EXPECT_EQ(set.date_from, c.from);
    EXPECT_EQ(set.date_to, c.to);
  }
  AppointmentSet set;
  file_->QueryByDate(&set, kMonday, kMonday);
  // Position 1 is "spät", since "früh" comes first on that day; FindInSet goes by record number,
  // not by position.
  const std::int32_t late = set.At(1)->record_number;
  EXPECT_EQ(FindInSet(set, late)->record.text, "spät");
  EXPECT_EQ(FindInSet(set, 99), nullptr);
}

TEST_F(AppointmentFileTest, IndexesAreRebuiltWhenMissingStaleOrForeign) {
  Store(MakeAppointment(1, kMonday, 600, 30, "A", 1));
  Store(MakeAppointment(2, kMonday, 600, 30, "B", 2));
  Store(MakeAppointment(1, kMonday + 1, kNoTime, 5, "C", 3));
  // The damage has to happen while the set is closed, so each round ends with a close as well.
  ASSERT_TRUE(file_->Close(false));
  const auto expected = std::vector<std::string>{"A", "B", "C"};
  struct Case {
    const char* what;
    // Each damage builds on the state the round before left behind, which is a repaired and closed
    // set.
    std::function<void()> damage;
  };
  // clang-format off
  const Case cases[] = {
      {"trusted as they are", [] {}},
      {"date index deleted", [&] { os::EraseFile(dir_.File("PLANDAT.IDX")); }},
      {"area index of another time", [&] {
         timespec time{1000, 0};
         os::SetFileTime(dir_.File("PLANBER.IDX"), time);
       }},
      {"department index from another program", [&] {
         // Takes the time of PLAN.TER so that the index can be dated one second later: near the
         // right time, but not equal to it.
         const timespec time = [&] {
           timespec t{};
           os::GetFileTime(dir_.File("PLAN.TER"), &t);
           return t;
         }();
         dir_.Write("PLANABT.IDX", std::string(3000, 'x'));
         os::SetFileTime(dir_.File("PLANABT.IDX"), timespec{time.tv_sec + 1, 0});
       }},
      {"area index from another program with the right time", [&] {
         // Here the time equals that of PLAN.TER and the size is two whole pages of 1525 bytes, so
         // only the content can give the index away.
         timespec time{};
         os::GetFileTime(dir_.File("PLAN.TER"), &time);
         dir_.Write("PLANBER.IDX", std::string(1525 * 2, '\x01'));
         os::SetFileTime(dir_.File("PLANBER.IDX"), time);
       }},
      {"all index files deleted", [&] {
         for (const char* name : {"PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"}) os::EraseFile(dir_.File(name));
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    file_ = OpenAppointmentFile(Directory());
    ASSERT_NE(file_, nullptr);
    EXPECT_EQ(AllByDate(), expected);
    AppointmentSet set;
    EXPECT_TRUE(file_->QueryByDepartment(&set, 3, 0, 2147483647));
    EXPECT_EQ(Texts(set), std::vector<std::string>{"C"});
    EXPECT_TRUE(file_->QueryByArea(&set, 2, 0, 2147483647));
    EXPECT_EQ(Texts(set), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(file_->CheckConsistency(), "");
    ASSERT_TRUE(file_->Close(false));
  }
  // Rebuilding is silent: none of the rounds may raise a box.
  EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(AppointmentFileTest, TheSaveQuestionKeepsOrBringsBackTheStartOfTheRun) {
  Store(MakeAppointment(1, kMonday, 600, 30, "Bestand"));
  Store(MakeAppointment(1, kMonday, 700, 30, "Gelöscht"));
  // Leaves record 2 free, so the bytes remembered below include a free record that "Neu" will take
  // in each round.
  Delete(2);
  ASSERT_TRUE(file_->Close(false));
  const std::string start_of_run = dir_.Read("PLAN.TER");

  struct Case {
    int answer;
    bool closed;
    std::vector<std::string> after;
  };
  // kCmNo has to come first: it puts the old file back, so the second round starts from the same
  // start_of_run. After kCmYes the file would hold "Neu" as well.
  const Case cases[] = {
      {kCmNo, true, {"Bestand"}},
      {kCmYes, true, {"Bestand", "Neu"}},
  };
  for (const Case& c : cases) {
    file_ = OpenAppointmentFile(Directory());
    ASSERT_NE(file_, nullptr);
    // Opening alone takes no backup; the first store of the run does, before it writes, which is
    // why PLAN.TE~ can equal start_of_run after the change.
    EXPECT_FALSE(file_->BackupTaken());
    Appointment changed;
    changed.record_number = 1;
    ASSERT_TRUE(file_->ReadAppointment(&changed));
    changed.record.text = "Geändert";
    ASSERT_TRUE(file_->StoreAppointment(&changed));
    EXPECT_EQ(dir_.Read("PLAN.TE~"), start_of_run);
    Store(MakeAppointment(1, kMonday, 800, 30, "Neu"));
    // Cancel first: the close fails, the flags stay, and the file can be used again.
    prompter_.Answer(kCmCancel);
    EXPECT_FALSE(file_->Close(true));
    EXPECT_TRUE(file_->Changed());
    ASSERT_TRUE(file_->ReopenDataFile());
    // Undoes the text change by hand, so that after kCmYes record 1 reads "Bestand" again and
    // "Neu" is the one difference.
    Appointment back = changed;
    back.record.text = "Bestand";
    ASSERT_TRUE(file_->StoreAppointment(&back));
    prompter_.Answer(c.answer);
    EXPECT_EQ(file_->Close(true), c.closed);
    EXPECT_NE(prompter_.LastUtf8().find("Änderungen in der Termindatei speichern?"), std::string::npos);
    if (c.answer == kCmNo) {
      // Compared byte for byte: giving up the changes must also bring back the free record, not
      // just the visible appointments.
      EXPECT_EQ(dir_.Read("PLAN.TER"), start_of_run);
    }
    file_ = OpenAppointmentFile(Directory());
    ASSERT_NE(file_, nullptr);
    EXPECT_EQ(AllByDate(), c.after);
    ASSERT_TRUE(file_->Close(false));
  }
}

TEST_F(AppointmentFileTest, TheConsistencyCheckFindsARecordChangedBehindTheIndexes) {
  Store(MakeAppointment(1, kMonday, 600, 30, "A"));
  Store(MakeAppointment(2, kMonday, 600, 30, "B"));
  EXPECT_EQ(file_->CheckConsistency(), "");
  ASSERT_TRUE(file_->Close(false));
  timespec time{};
  // Writing the file gives it a new time, and the indexes would then be rebuilt from the changed
  // record and agree with it. The old time is kept so that it can be put back.
  os::GetFileTime(dir_.File("PLAN.TER"), &time);
  std::string bytes = dir_.Read("PLAN.TER");
  // Records count from 1 and the header fills the first slot, so record 2 starts at 2 *
  // kAppointmentRecordLength; byte 6 is the low byte of its area.
  bytes[2 * kAppointmentRecordLength + 6] = 7;  // the area of record 2
  dir_.Write("PLAN.TER", bytes);
  os::SetFileTime(dir_.File("PLAN.TER"), time);  // the indexes are trusted
  Reopen();
  EXPECT_NE(file_->CheckConsistency().find("does not match"), std::string::npos) << file_->CheckConsistency();
}

// A view may hold a copy of an appointment that was deleted meanwhile; its record is in the free
// list and must not be written over.
TEST_F(AppointmentFileTest, CopiesOfDeletedAppointmentsAndNeverStoredOnes) {
  Appointment original = MakeAppointment(1, kMonday, 600, 30, "Original");
  ASSERT_TRUE(file_->StoreAppointment(&original));
  // The copy still carries record number 1, which the delete below hands to the free list.
  Appointment stale = original;
  original.delete_on_store = true;
  ASSERT_TRUE(file_->StoreAppointment(&original));
  stale.record.text = "Kopie";
  ASSERT_TRUE(file_->StoreAppointment(&stale));  // stored anew, in the free record
  EXPECT_EQ(stale.record_number, 1);
  // If record 1 were still in the free list after the copy was written into it, the next store
  // would be given it too and overwrite "Kopie"; instead "Neu" gets record 2.
  EXPECT_EQ(file_->Data().FreeCount(), 0);
  Appointment never = MakeAppointment(1, kMonday, 700, 30, "Nie gespeichert");
  never.delete_on_store = true;
  EXPECT_TRUE(file_->StoreAppointment(&never));  // nothing to delete
  EXPECT_EQ(never.record_number, 0);
  EXPECT_EQ(AllByDate(), std::vector<std::string>{"Kopie"});
  EXPECT_EQ(Store(MakeAppointment(1, kMonday, 800, 30, "Neu")), 2);
  EXPECT_EQ(listener_.events, (std::vector<std::string>{"+1:Original", "-1:Original", "+1:Kopie", "+2:Neu"}));
}

TEST_F(AppointmentFileTest, NoStoreWithoutTheBackupOfTheRun) {
  std::filesystem::create_directory(dir_.File("PLAN.TE~"));  // cannot be written as a file
  // The fixture's Store answers with the record number, and 0 means that nothing was stored.
  EXPECT_EQ(Store(MakeAppointment(1, kMonday, 600, 30, "A")), 0);
  EXPECT_NE(prompter_.LastUtf8().find("PLAN.TE~"), std::string::npos);
  EXPECT_FALSE(file_->Changed());
  EXPECT_TRUE(AllByDate().empty());
  // The failure must not stick: with the obstacle gone, the next store tries the backup again and
  // gets record 1, so the refused one used up no record.
  std::filesystem::remove(dir_.File("PLAN.TE~"));
  EXPECT_EQ(Store(MakeAppointment(1, kMonday, 600, 30, "A")), 1);
}

TEST_F(AppointmentFileTest, WithoutADataFileLeftoverIndexesAreMadeEmpty) {
  Store(MakeAppointment(1, kMonday, 600, 30, "A"));
  ASSERT_TRUE(file_->Close(false));
  // The three index files stay behind and still point to record 1, which no longer exists.
  os::EraseFile(dir_.File("PLAN.TER"));
  Reopen();
  EXPECT_TRUE(AllByDate().empty());
  AppointmentSet set;
  EXPECT_TRUE(file_->QueryByArea(&set, 1, 0, 2147483647));
  EXPECT_TRUE(set.Empty());
  EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(AppointmentFileTest, ADataFileThatCannotBeOpenedIsLeftAlone) {
  ASSERT_TRUE(file_->Close(false));
  file_.reset();
  const std::string garbage(500, '\x7F');
  dir_.Write("PLAN.TER", garbage);
  EXPECT_EQ(OpenAppointmentFile(Directory()), nullptr);
  EXPECT_FALSE(prompter_.shown().empty());  // the file-error question, answered "give up"
  // A failed open must neither repair the file nor put an empty one in its place.
  EXPECT_EQ(dir_.Read("PLAN.TER"), garbage);
}

TEST_F(AppointmentFileTest, GarbageRecordsOpenWithoutHarm) {
  Store(MakeAppointment(1, kMonday, 600, 30, "Echt"));
  ASSERT_TRUE(file_->Close(false));
  std::string bytes = dir_.Read("PLAN.TER");
  std::string junk(kAppointmentRecordLength * 3 + 17, '\0');  // the last record is cut short
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 37 % 251);
  // Four zero bytes at the start make a record look live instead of free. The loop also reaches
  // the cut fourth record, whose 17 bytes are enough for them.
  for (std::size_t i = 0; i < junk.size(); i += kAppointmentRecordLength)
    junk[i] = junk[i + 1] = junk[i + 2] = junk[i + 3] = 0;
  dir_.Write("PLAN.TER", bytes + junk);
  file_ = OpenAppointmentFile(Directory());
  ASSERT_NE(file_, nullptr);
  int live = 0;
  EXPECT_TRUE(file_->ForEachRecord([&](const Appointment&) { ++live; }));
  EXPECT_EQ(live, 4);            // the real one and three live-looking records; the cut one is not there
  const auto all = AllByDate();  // the junk may carry dates outside the range
  EXPECT_NE(std::find(all.begin(), all.end(), "Echt"), all.end());
}

// The files as a kill leaves them: the data file written, the header's free list and index pages
// still in memory, and - files written within one clock tick - all four with the same time.
TEST_F(AppointmentFileTest, ASetLeftOpenIsRepairedWhateverItsTimeStamps) {
  Store(MakeAppointment(1, kMonday, 600, 30, "A"));
  ASSERT_TRUE(file_->Close(false));
  // PLAN.TER.open~ marks a set that was not closed properly; an orderly close removes it.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("PLAN.TER.open~")));
  Reopen();
  Store(MakeAppointment(1, kMonday, 700, 30, "B"));
  Store(MakeAppointment(2, kMonday, 700, 30, "C"));
  Delete(1);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("PLAN.TER.open~")));

  // Copying the files while file_ is still open catches them as a kill would, with the marker
  // present and part of the state only in memory.
  TempDir crashed;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    std::filesystem::copy_file(entry.path(), crashed.File(entry.path().filename().string()));
  }
  // With equal times the indexes look as if they fit the data file, so only the marker can show
  // that they need a repair.
  for (const char* name : {"PLAN.TER", "PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"}) {
    os::SetFileTime(crashed.File(name), timespec{1700000000, 0});
  }
  crashed.Write("PLAN.TER.new~", "the rest of a pack");
  file_ = OpenAppointmentFile(crashed.path() + "/");
  ASSERT_NE(file_, nullptr);
  EXPECT_EQ(file_->CheckConsistency(), "");
  EXPECT_EQ(AllByDate(), (std::vector<std::string>{"B", "C"}));
  // Getting number 1 shows that the repair also found the record freed by Delete(1), not just the
  // live ones.
  EXPECT_EQ(Store(MakeAppointment(3, kMonday, 700, 30, "D")), 1);  // the released record
  ASSERT_TRUE(file_->Close(false));
  EXPECT_FALSE(std::filesystem::exists(crashed.File("PLAN.TER.open~")));
  EXPECT_FALSE(std::filesystem::exists(crashed.File("PLAN.TER.new~")));
}

// A rebuild makes the pages that storing the same records one by one, in record order, makes.
TEST_F(AppointmentFileTest, ARebuildMakesThePagesOfStoringRecordByRecord) {
  for (int i = 0; i < 2000; ++i) {
    // 7919 and 400 share no factor, so the records hit 400 different days in scattered order, five
    // on each. Day, department and area together repeat only after 400 * 3 * 13 = 15600 records,
    // so no two of the 2000 have equal keys.
    ASSERT_EQ(Store(MakeAppointment(1 + i * 7 % 13, kMonday + i * 7919 % 400, kNoTime, 5, "T", 1 + i % 3)), i + 1);
  }
  ASSERT_TRUE(file_->Close(false));
  const char* const names[] = {"PLANDAT.IDX", "PLANABT.IDX", "PLANBER.IDX"};
  std::vector<std::string> stored;
  for (const char* name : names) stored.push_back(dir_.Read(name));
  Reopen();
  // The set was closed in order and its indexes would be used as they are, so the rebuild has to
  // be asked for.
  ASSERT_TRUE(file_->RebuildIndexes());
  ASSERT_TRUE(file_->Close(false));
  for (int i = 0; i < 3; ++i) {
    // More than 20 pages make sure that pages were split along the way; an index of one page would
    // prove little.
    EXPECT_GT(stored[i].size(), 20u * 1525) << names[i];
    // EXPECT_TRUE on the comparison keeps a failure from printing both files in full, as EXPECT_EQ
    // would.
    EXPECT_TRUE(dir_.Read(names[i]) == stored[i]) << names[i];
  }
}

}  // namespace
