#include "planner/printing/ui/print_list_command.h"

#include <gtest/gtest.h>
