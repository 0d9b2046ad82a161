// Text helpers shared by the planner and Quorvel: the German upper-case rule of code page 437,
// times of day as text, date numbers as text. All texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A time of day in minutes since midnight on the 5-minute grid; kNoTime means "no time".
inline constexpr int kNoTime = -1;

// The upper-case form of one code page 437 character by the German rule: a-z, the umlauts and
// the accented vowels of the code page (é→É, â→A, ß→S …); every other character is unchanged.
char UpperCaseChar(char c);
std::string UpperCaseText(std::string_view text);

// "hh:mm" with two digits each; empty for kNoTime. 485 → "08:05".
std::string TimeText(int minutes);

// Reads a typed time: blanks are ignored, leading characters that are neither digit nor minus
// are skipped, then hours 0-23, one separator of any kind, and minutes 0-59 on the 5-minute grid.
// An empty text gives kNoTime. On success stores the minutes and returns true; otherwise shows
// "Ungültige Zeitangabe (5-Minuten-Raster)!" through the prompter and returns false.
bool ParseTime(std::string_view text, int* minutes);

// True for "0"-"9" and "-".
bool IsDigitOrMinus(char c);

// "dd.mm.yyyy" with day and month right-aligned in two places and the year in five:
// (1, 2, 1991) → " 1. 2. 1991".
std::string DateNumbersText(int day, int month, int year);

// Reads a whole decimal number (an optional sign, then digits, nothing else) into *value.
bool ParseDecimal(std::string_view text, long* value);
