#include "common/checked_collection.h"

#include "common/prompter.h"

void ReportListError() { CurrentPrompter().MessageBox("\x03Listenfehler!", kMfError | kMfOkButton); }
