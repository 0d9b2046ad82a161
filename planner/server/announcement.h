// What a committed change tells the other planners: the payload of a NOTIFY on the channel
// kAnnouncementChannel, sent in the change's own transaction, so that it goes out only with the
// commit. An appointment travels whole (a removed one is gone from the table when the
// announcement is heard); the organisation is read again by whoever hears of its change. Who sent
// it is the server's process of the sending connection, which the notification carries.
//
//   R <appointment>   an appointment removed (before a change, or deleted)
//   S <appointment>   an appointment stored (after a change, or new)
//   O                 the departments or the areas saved
//
// where <appointment> is "id department area day start_time duration text recurrence", the two
// byte fields in hexadecimal behind an "x" (so that an empty text is still a field).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "planner/appointments/appointment.h"

inline constexpr char kAnnouncementChannel[] = "korvadex_changes";

struct Announcement {
  enum class Kind { kRemoved, kStored, kOrganisation };
  Kind kind = Kind::kOrganisation;
  Appointment appointment;  // with kRemoved and kStored
};

std::string EncodeAnnouncement(const Announcement& announcement);
// nullopt for a payload that is not an announcement of this form.
std::optional<Announcement> DecodeAnnouncement(std::string_view payload);

// An appointment of the table's fields: the numbers in the order of the columns (id, department,
// area, day, start_time, duration), the text and the recurrence's bytes.
Appointment AppointmentOfFields(const long long (&numbers)[6], std::string text, std::string_view recurrence);
