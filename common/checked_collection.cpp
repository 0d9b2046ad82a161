/*
 * Routes the list-error message to whichever prompter is current when misuse occurs.
 */
#include "common/checked_collection.h"

#include "common/prompter.h"

void ReportListError() { MessageBox("\x03Listenfehler!", kMfError | kMfOkButton); }
