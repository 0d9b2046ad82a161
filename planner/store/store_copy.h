// Copying what one store holds into another: the file set onto an empty server and back.
#pragma once

#include <functional>
#include <string>

#include "planner/store/appointment_store.h"

// Makes `to`'s organisation lists `from`'s (in their order) and saves them, then stores every
// appointment of `from` in `from`'s order into `to`, through `to`'s conflict check without a
// dialog. `to` should hold nothing yet. Stops at the first failure; returns "" or what failed
// (UTF-8), naming an appointment by `describe`. A store that groups changes (a server) gets the
// whole copy as one group: after a failure it holds nothing of it.
std::string CopyStore(AppointmentStore& from, AppointmentStore& to,
                      const std::function<std::string(const AppointmentRecord&)>& describe);
