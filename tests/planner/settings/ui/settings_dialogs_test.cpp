#include "planner/settings/ui/settings_dialogs.h"

#include <gtest/gtest.h>
