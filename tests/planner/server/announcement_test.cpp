// What one store on the server commits, another store on the same database hears: the
// announcements' form, their order, who hears them, and the lost connection that loses them.
#include "planner/server/announcement.h"

#include <poll.h>

#include <functional>
#include <tuple>

#include "common/standard_commands.h"
#include "planner/server/server_store.h"
#include "tests/planner/appointments/appointment_fixture.h"
#include "tests/planner/server/test_database.h"
#include "tests/support/scripted_prompter.h"

namespace {

TEST(Announcements, AnAppointmentTravelsByteForByteAndOnlyTheirOwnFormIsTaken) {
  std::string every_byte;
  for (int byte = 0; byte < kMaxAppointmentText; ++byte) every_byte += static_cast<char>(255 - byte);
  for (const std::string& text : {std::string(), std::string("R 1 2"), every_byte}) {
    Announcement sent{Announcement::Kind::kRemoved, MakeAppointment(7, kMonday, 545, 25, text)};
    sent.appointment.record_number = 123456;
    sent.appointment.record.recurrence = {0, 0x27, 0x5C, 0x25, 0xFF, 0x80, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
    sent.appointment.RefreshSortKey();
    for (const auto kind : {Announcement::Kind::kRemoved, Announcement::Kind::kStored}) {
      sent.kind = kind;
      const std::optional<Announcement> heard = DecodeAnnouncement(EncodeAnnouncement(sent));
      ASSERT_TRUE(heard) << EncodeAnnouncement(sent);
      EXPECT_EQ(heard->kind, kind);
      EXPECT_EQ(heard->appointment.record_number, 123456);
      const AppointmentRecord &got = heard->appointment.record, &want = sent.appointment.record;
      EXPECT_EQ(got.text, want.text);
      EXPECT_EQ(got.recurrence, want.recurrence);
      EXPECT_EQ(std::tie(got.department_id, got.area_id, got.date, got.start_time, got.duration),
                std::tie(want.department_id, want.area_id, want.date, want.start_time, want.duration));
      EXPECT_EQ(heard->appointment.sort_key, sent.appointment.sort_key);
    }
  }
  ASSERT_TRUE(DecodeAnnouncement(EncodeAnnouncement({})));
  EXPECT_EQ(DecodeAnnouncement("O")->kind, Announcement::Kind::kOrganisation);
  const std::string recurrence = " x" + std::string(2 * kRecurrenceSize, '0');
  for (const std::string& payload : std::vector<std::string>{
           "", "O ", "X 1 1 1 1 1 1 x x" + recurrence.substr(3), "S 1 1 1 1 1 x" + recurrence,
           "S 1 1 1 1 1 1 x" + recurrence + " 7", "S 1 1 1 1 1 1a x" + recurrence, "S 1 1 1 1 1 1 41" + recurrence,
           "S 1 1 1 1 1 1 x4" + recurrence, "S 1 1 1 1 1 1 xg0" + recurrence, "S 1 1 1 1 1 1 x x00",
           "S 1 1 1 1 1 1 x" + std::string(2 * kMaxAppointmentText + 2, '4') + recurrence}) {
    EXPECT_FALSE(DecodeAnnouncement(payload)) << payload;
  }
  EXPECT_TRUE(DecodeAnnouncement("S 1 1 1 1 1 1 x" + recurrence));
}

class TwoStores : public ::testing::Test {
 protected:
  struct Side {
    DepartmentCollection departments;
    AreaCollection areas;
    std::unique_ptr<ServerStore> store;
    RecordingListener heard;
  };
  void SetUp() override {
    for (Side* side : {&a_, &b_}) {
      std::string problem;
      side->store = ServerStore::Open(database_.Url(), side->departments, side->areas, &problem);
      ASSERT_NE(side->store, nullptr) << problem;
      side->store->SetListener(&side->heard);
    }
  }

  // Hears what came for the side, waiting on its socket until `done` holds; each wait ends as soon
  // as something arrives, and the bound only keeps a fault from hanging the test.
  static bool HearUntil(Side& side, const std::function<bool()>& done) {
    for (int wait = 0; wait < 20; ++wait) {
      side.store->ReceiveChangesMadeElsewhere();  // what a query took in already comes first
      if (done()) return true;
      pollfd socket{side.store->AnnouncementSocket(), POLLIN, 0};
      ::poll(&socket, 1, 5000);
    }
    return done();
  }
  static bool HearLines(Side& side, std::size_t count) {
    return HearUntil(side, [&] { return side.heard.events.size() >= count; });
  }

  TestDatabase database_;
  Side a_, b_;
};

TEST_F(TwoStores, WhatOneCommitsTheOtherHearsInOrderAndNobodyHearsItsOwnTwice) {
  Appointment first = MakeAppointment(1, kMonday, 540, 60, "Erster");
  ASSERT_TRUE(a_.store->StoreAppointment(&first));
  Appointment moved = first;
  moved.record.start_time = 600;
  moved.record.text = "Verlegt";
  ASSERT_TRUE(a_.store->StoreAppointment(&moved));
  // Refused by the conflict check: rolled back, so nothing is announced.
  Appointment refused = MakeAppointment(1, kMonday, 630, 30, "Belegt");
  EXPECT_FALSE(a_.store->StoreAppointment(&refused));
  Appointment gone = moved;
  gone.delete_on_store = true;
  ASSERT_TRUE(a_.store->StoreAppointment(&gone));
  Appointment untimed = MakeAppointment(2, kMonday, kNoTime, 5, "");
  ASSERT_TRUE(b_.store->StoreAppointment(&untimed));

  const std::string id = std::to_string(first.record_number);
  const std::vector<std::string> told = {"+" + id + ":Erster", "-" + id + ":Erster", "+" + id + ":Verlegt",
                                         "-" + id + ":Verlegt"};
  const std::string untimed_told = "+" + std::to_string(untimed.record_number) + ":";
  ASSERT_TRUE(HearLines(b_, told.size() + 1));
  std::vector<std::string> expected = told;
  expected.insert(expected.begin(), untimed_told);
  EXPECT_EQ(b_.heard.events, expected) << "b's own store is told once, when it is made, and a's after it";
  ASSERT_TRUE(HearLines(a_, told.size() + 1));
  expected = told;
  expected.push_back(untimed_told);
  EXPECT_EQ(a_.heard.events, expected);
}

// An organisation saved by one store is read again by the other, which tells its organisation
// listener.
class OrganisationHeard : public OrganisationListener {
 public:
  void OrganisationChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(TwoStores, AnOrganisationSavedElsewhereIsReadAgain) {
  OrganisationHeard organisation;
  SetOrganisationListener(&organisation);
  auto area = std::make_unique<Area>();
  area->number = 1;
  area->name = "Raum A";
  a_.areas.Insert(std::move(area));
  ASSERT_TRUE(a_.store->SaveAreas());
  const int own = organisation.changes;
  ASSERT_TRUE(HearUntil(b_, [&] { return b_.areas.Count() == 1; }));
  EXPECT_EQ(b_.areas.At(0)->name, "Raum A");
  EXPECT_EQ(organisation.changes, own + 1);
  SetOrganisationListener(nullptr);
}

// Asks the store for changes until it reports that it connected again and changes may have been
// missed. Each call takes a step without waiting; the pause between calls stands for the planner's
// idle steps, and the bound (beyond a failed attempt's pause before the next) only keeps a fault
// from hanging the test.
bool ReconnectsByItself(ServerStore& store) {
  for (int step = 0; step < 2000; ++step) {
    if (store.ReceiveChangesMadeElsewhere()) return true;
    ::poll(nullptr, 0, 10);
  }
  return false;
}

// Announcements are not kept for an absent listener: a store whose connection broke connects
// again by itself, without a question, says once that some may be lost, and hears the next ones.
TEST_F(TwoStores, AStoreWhoseConnectionBrokeConnectsAgainByItselfAndSaysChangesWereMissed) {
  ScriptedPrompter prompter;
  database_.DropConnections();
  ASSERT_TRUE(ReconnectsByItself(*b_.store));
  EXPECT_FALSE(b_.store->ReceiveChangesMadeElsewhere()) << "told once";
  EXPECT_TRUE(prompter.shown().empty()) << "nobody is asked";
  // A store of a's while its connection is gone asks, as every statement does; yes connects.
  prompter.Answer(kCmYes);
  Appointment later = MakeAppointment(1, kMonday, 540, 60, "Danach");
  ASSERT_TRUE(a_.store->StoreAppointment(&later));
  EXPECT_EQ(prompter.shown().size(), 1u);
  EXPECT_TRUE(a_.store->ReceiveChangesMadeElsewhere()) << "connected again by the retry question";
  ASSERT_TRUE(HearLines(b_, 1));
  EXPECT_EQ(b_.heard.events.back(), "+" + std::to_string(later.record_number) + ":Danach");
}

// An organisation saved while a store was away is read again when it has connected again.
TEST_F(TwoStores, TheOrganisationIsReadAgainAfterTheConnectionWasMadeAgain) {
  ScriptedPrompter prompter;
  database_.DropConnections();
  ASSERT_TRUE(ReconnectsByItself(*a_.store));
  auto area = std::make_unique<Area>();
  area->number = 1;
  area->name = "Raum A";
  a_.areas.Insert(std::move(area));
  ASSERT_TRUE(a_.store->SaveAreas());
  ASSERT_TRUE(ReconnectsByItself(*b_.store));
  ASSERT_EQ(b_.areas.Count(), 1);
  EXPECT_EQ(b_.areas.At(0)->name, "Raum A");
}

}  // namespace

namespace {

std::vector<std::string> TextsOnTheServer(ServerStore& store) {
  std::vector<std::string> texts;
  store.ForEachAppointment([&](const Appointment& appointment) { texts.push_back(appointment.record.text); });
  return texts;
}

// A group of changes is one transaction: a store that goes away within it (a killed import)
// leaves nothing of it, a group given up neither, and the others hear only a kept one, whole.
TEST_F(TwoStores, AGroupOfChangesIsKeptWholeOrNotAtAll) {
  {
    DepartmentCollection departments;
    AreaCollection areas;
    std::string problem;
    auto killed = ServerStore::Open(database_.Url(), departments, areas, &problem);
    ASSERT_TRUE(killed->BeginChanges());
    Appointment first = MakeAppointment(1, kMonday, 540, 60, "Verloren");
    ASSERT_TRUE(killed->StoreAppointment(&first));
  }
  ASSERT_TRUE(a_.store->BeginChanges());
  EXPECT_FALSE(a_.store->BeginChanges()) << "one group at a time";
  Appointment given_up = MakeAppointment(1, kMonday, 540, 60, "Aufgegeben");
  ASSERT_TRUE(a_.store->StoreAppointment(&given_up));
  Appointment refused = MakeAppointment(1, kMonday, 570, 60, "Belegt");
  EXPECT_FALSE(a_.store->StoreAppointment(&refused)) << "the conflict check sees the group's own stores";
  EXPECT_FALSE(a_.store->EndChanges(false));
  EXPECT_EQ(TextsOnTheServer(*b_.store), std::vector<std::string>{});
  EXPECT_TRUE(a_.store->ReceiveChangesMadeElsewhere()) << "a's views heard of the stores given up";

  ASSERT_TRUE(a_.store->BeginChanges());
  Appointment one = MakeAppointment(1, kMonday, 540, 60, "Eins");
  Appointment two = MakeAppointment(1, kMonday + 7, 540, 60, "Zwei");
  ASSERT_TRUE(a_.store->StoreAppointment(&one));
  EXPECT_FALSE(a_.store->StoreAppointment(&refused)) << "a refusal within the group undoes only itself";
  ASSERT_TRUE(a_.store->StoreAppointment(&two));
  ASSERT_TRUE(a_.store->EndChanges(true));
  EXPECT_EQ(TextsOnTheServer(*b_.store), (std::vector<std::string>{"Eins", "Zwei"}));
  ASSERT_TRUE(HearLines(b_, 2));
  EXPECT_EQ(b_.heard.events, (std::vector<std::string>{"+" + std::to_string(one.record_number) + ":Eins",
                                                       "+" + std::to_string(two.record_number) + ":Zwei"}));
}

// A connection lost within a group is not made again for the rest of it: the group is gone, and
// the user is told so once, whoever made the group.
TEST_F(TwoStores, AGroupThatLostItsConnectionKeepsNothing) {
  ScriptedPrompter prompter;
  ASSERT_TRUE(a_.store->BeginChanges());
  Appointment one = MakeAppointment(1, kMonday, 540, 60, "Eins");
  ASSERT_TRUE(a_.store->StoreAppointment(&one));
  database_.DropConnections();
  Appointment two = MakeAppointment(1, kMonday + 7, 540, 60, "Zwei");
  EXPECT_FALSE(a_.store->StoreAppointment(&two));
  Appointment three = MakeAppointment(1, kMonday + 14, 540, 60, "Drei");
  EXPECT_FALSE(a_.store->StoreAppointment(&three));
  EXPECT_FALSE(a_.store->ReceiveChangesMadeElsewhere()) << "no reconnection within the group";
  EXPECT_FALSE(a_.store->EndChanges(true));
  // No retry question within the group, but the statement once, as an error.
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.LastUtf8(), "Server " + database_.Url() + ": nicht erreichbar!");
  EXPECT_EQ(prompter.shown()[0].flags & 3, kMfError);
  prompter.Answer(kCmYes);
  EXPECT_EQ(TextsOnTheServer(*a_.store), std::vector<std::string>{}) << "connected again outside the group";
}

}  // namespace

namespace {

// A list saved over one saved elsewhere since it was read is refused with a message; the server
// keeps the other's list, which the store reads again, and a save after that goes through.
TEST_F(TwoStores, ASaveOverANewerOrganisationSaysSoAndLosesNothing) {
  ScriptedPrompter prompter;
  const auto add_area = [](Side& side, const char* name) {
    auto area = std::make_unique<Area>();
    area->number = static_cast<std::int16_t>(side.areas.Count() + 1);
    area->name = name;
    side.areas.Insert(std::move(area));
  };
  add_area(a_, "Von A");
  ASSERT_TRUE(a_.store->SaveAreas());
  add_area(b_, "Von B");
  EXPECT_FALSE(b_.store->SaveAreas());
  EXPECT_EQ(prompter.LastUtf8(),
            "\003Bereiche inzwischen an einem anderen Arbeitsplatz geändert:\r"
            "diese Änderungen sind nicht gespeichert!");
  b_.store->ReceiveChangesMadeElsewhere();
  ASSERT_EQ(b_.areas.Count(), 1);
  EXPECT_EQ(b_.areas.At(0)->name, "Von A");
  add_area(b_, "Von B");
  ASSERT_TRUE(b_.store->SaveAreas());
  DepartmentCollection departments;
  AreaCollection areas;
  std::string problem;
  ASSERT_NE(ServerStore::Open(database_.Url(), departments, areas, &problem), nullptr);
  ASSERT_EQ(areas.Count(), 2);
  EXPECT_EQ(areas.At(1)->name, "Von B");
}

}  // namespace
