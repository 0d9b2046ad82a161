// Names of parameterised test cases taken from their own description, so that a failing case
// reads "ConflictCases.TheConflictDialogDecidesWhatIsStored/runs_into_it_cancelled" and not ".../2".
#pragma once

#include <string>
#include <string_view>

// `description` as a GoogleTest name: letters and digits are kept, a sign before a number becomes
// "minus" or "plus" ("-1" and "1" stay apart), and every other run of characters one underscore;
// an empty description becomes "empty". GoogleTest refuses a name that two cases share.
std::string CaseName(std::string_view description);
