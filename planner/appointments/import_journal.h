// The journal of an event being imported, so that the appointment file holds only whole events:
// the appointments the event will store are written, and on the disk, before the first of them
// is stored; the journal goes when the event is whole or wholly rolled back. A journal left
// behind (the import was killed, the power failed) names what the next opener of the file removes.
//
// File PLAN.TER.import~ beside PLAN.TER:
//   OFFSET  SIZE     DESCRIPTION
//   0       8        "KVIMPORT"
//   8       136 * n  the event's appointments as records of PLAN.TER (appointment.h)
//
// An appointment equal to a journal record in all its bytes counts as stored by the event; when
// an equal one was there before, removing either leaves the same appointments.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "planner/appointments/appointment.h"

class AppointmentFile;

// Writes the journal of `records` in `directory` (with its trailing '/'), on the disk when this
// returns os::kOk; else the status of the failed write.
int BeginImportJournal(const std::string& directory, std::span<const AppointmentRecord> records);
// Removes the journal, the removal on the disk; os::kOk or the status of the failure.
int EndImportJournal(const std::string& directory);
// Deletes from the open `file` one appointment equal to each record of a journal left in its
// directory, then removes the journal. A damaged journal names nothing (it was written whole
// before the first store, so nothing of it can have been stored). False when a deletion or the
// removal failed (the journal then stays for the next opener).
bool RemoveInterruptedImport(AppointmentFile& file);
// The same for appointments read without the indexes (ReadLiveAppointments): drops from
// `appointments` what a journal left in `directory` names, and writes nothing.
void DropInterruptedImport(const std::string& directory, std::vector<Appointment>* appointments);
