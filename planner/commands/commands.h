// The planner's command numbers and help contexts, and Quorvel's commands. Menu items, status
// line keys and buttons issue the commands; the application hands each to the part of the
// program that carries it out.
// The standard commands (quit, close, help, OK, cancel, yes, no) are in common/standard_commands.h,
// the framework's window commands in platform/tui/event.h.
#pragma once

#include <cstdint>

namespace cm {

inline constexpr std::uint16_t kLoadCalendar = 101;
inline constexpr std::uint16_t kCloseCalendar = 102;
inline constexpr std::uint16_t kShowCalendar = 103;
inline constexpr std::uint16_t kCalendarInfo = 104;
inline constexpr std::uint16_t kCalendarCalc = 105;
inline constexpr std::uint16_t kNewCalendarDate = 106;
inline constexpr std::uint16_t kEditWeekdays = 107;
inline constexpr std::uint16_t kEditMonths = 108;
inline constexpr std::uint16_t kEditWeekend = 109;
inline constexpr std::uint16_t kEditHolidays = 110;
inline constexpr std::uint16_t kSaveCalendar = 111;
// Nothing issues 112; it is switched with the calendar commands.
inline constexpr std::uint16_t kReservedCalendarCommand = 112;
inline constexpr std::uint16_t kWindowList = 113;
inline constexpr std::uint16_t kEditAppointment = 114;
inline constexpr std::uint16_t kDeleteAppointment = 115;
inline constexpr std::uint16_t kChangeDate = 116;
inline constexpr std::uint16_t kCopyAppointment = 117;
inline constexpr std::uint16_t kMarkAll = 118;
inline constexpr std::uint16_t kUnmarkAll = 119;
inline constexpr std::uint16_t kToggleMark = 120;
inline constexpr std::uint16_t kPrevPeriod = 150;
inline constexpr std::uint16_t kNextPeriod = 151;
inline constexpr std::uint16_t kPrintList = 152;
inline constexpr std::uint16_t kNextDay = 155;
inline constexpr std::uint16_t kPrevDay = 156;
// Nothing issues 157; it is disabled at start-up with the view commands.
inline constexpr std::uint16_t kReservedViewCommand = 157;
inline constexpr std::uint16_t kPlanList = 160;
inline constexpr std::uint16_t kPlanMarked = 161;
inline constexpr std::uint16_t kPlanLine = 162;
inline constexpr std::uint16_t kPlanPreview = 163;
inline constexpr std::uint16_t kVideoMode = 200;
inline constexpr std::uint16_t kHelpNextPage = 210;
inline constexpr std::uint16_t kHelpPrevPage = 211;
inline constexpr std::uint16_t kAbout = 1100;
inline constexpr std::uint16_t kNewAppointment = 1101;
inline constexpr std::uint16_t kSearchText = 1102;
inline constexpr std::uint16_t kFindFreeSlot = 1103;
inline constexpr std::uint16_t kCalculator = 1104;
inline constexpr std::uint16_t kAsciiTable = 1105;
inline constexpr std::uint16_t kNewList = 1110;
inline constexpr std::uint16_t kNewOverview = 1120;
inline constexpr std::uint16_t kColours = 1130;
inline constexpr std::uint16_t kMouse = 1131;
inline constexpr std::uint16_t kEditDepartments = 1140;
inline constexpr std::uint16_t kEditAreas = 1141;
inline constexpr std::uint16_t kPlanAll = 1156;
inline constexpr std::uint16_t kWorkingDay = 1157;
inline constexpr std::uint16_t kHelpPrevious = 1161;
inline constexpr std::uint16_t kHelpContents = 1162;
inline constexpr std::uint16_t kHelpIndex = 1163;
inline constexpr std::uint16_t kPackFile = 1170;
inline constexpr std::uint16_t kCloseAppointmentViews = 1171;
inline constexpr std::uint16_t kDosShell = 1172;
inline constexpr std::uint16_t kDocumentation = 1173;
inline constexpr std::uint16_t kReminder = 1174;

// Broadcasts.
inline constexpr std::uint16_t kCalendarChanged = 1002;  // info: the calendar; its windows redraw
inline constexpr std::uint16_t kCalendarClosing = 1003;  // info: the calendar; its windows answer
inline constexpr std::uint16_t kHolidaysChanged = 1004;  // info: the calendar; its windows redraw
inline constexpr std::uint16_t kNamesChanged = 1005;     // info: the names list window
inline constexpr std::uint16_t kFindNamesWindow = 1006;  // info: the names list; its window answers
inline constexpr std::uint16_t kFindCalculator = 1017;
inline constexpr std::uint16_t kFindAsciiTable = 1018;
inline constexpr std::uint16_t kFindHelpWindow = 1019;  // the non-modal help window answers
inline constexpr std::uint16_t kAppointmentRemoved = 1151;
inline constexpr std::uint16_t kAppointmentStored = 1152;
inline constexpr std::uint16_t kOrganisationChanged = 1158;
inline constexpr std::uint16_t kListChanged = 1153;  // info: the list view whose focus or lines changed
// The appointment views read again what they show: changes made elsewhere may have been missed.
inline constexpr std::uint16_t kReadAgain = 1166;

// Dialog-internal commands.
inline constexpr std::uint16_t kWindowListDelete = 1014;
inline constexpr std::uint16_t kDeleteItem = 1144;    // "~L~öschen" of the department and area lists
inline constexpr std::uint16_t kNewItem = 1146;       // "~N~eu" of the lists, "A~b~teilung zuordnen"
inline constexpr std::uint16_t kChooseDriver = 1159;  // printer setup: the driver file
inline constexpr std::uint16_t kChoosePort = 1160;    // printer setup: the port
inline constexpr std::uint16_t kDeleteHoliday = 1007;
inline constexpr std::uint16_t kNewHoliday = 1008;
inline constexpr std::uint16_t kHolidayRule = 1009;
inline constexpr std::uint16_t kEditName = 1019;  // the names window's "~E~dit"
// The appointment dialog's buttons (the free-slot wish uses the first two).
inline constexpr std::uint16_t kAppointmentDate = 1147;
inline constexpr std::uint16_t kAppointmentArea = 1148;
inline constexpr std::uint16_t kAppointmentDepartment = 1149;
inline constexpr std::uint16_t kAppointmentRecurrence = 1150;
// "~C~lear" of the recurrence dialogs; a number of its own, as the broadcast 1153 is the lists'.
inline constexpr std::uint16_t kRecurrenceClear = 1164;
// The list selection's date button.
inline constexpr std::uint16_t kListDate = 1011;
// The date calculation's "~D~atum übernehmen".
inline constexpr std::uint16_t kTakeFromDate = 1020;

}  // namespace cm

// Quorvel's menu commands (a program of its own, so its numbers may repeat the planner's).
namespace qcm {
inline constexpr std::uint16_t kAbout = 1000;
inline constexpr std::uint16_t kWindowSize = 1001;
inline constexpr std::uint16_t kCompileHelp = 1002;
inline constexpr std::uint16_t kFormatDialog = 1003;
inline constexpr std::uint16_t kFormatManual = 1004;
inline constexpr std::uint16_t kVideoMode = 1005;
}  // namespace qcm

// The planner's help contexts: dialog buttons and fields up to 1400, the desktop and the planner's
// windows from 1401.
namespace hc {
inline constexpr std::uint16_t kOk = 1100;
inline constexpr std::uint16_t kCancel = 1101;
inline constexpr std::uint16_t kMessageOk = 1110;
inline constexpr std::uint16_t kMessageYes = 1111;
inline constexpr std::uint16_t kMessageNo = 1112;
inline constexpr std::uint16_t kMessageCancel = 1113;
// The department and area dialogs.
inline constexpr std::uint16_t kDepartmentList = 1120;
inline constexpr std::uint16_t kDepartmentNew = 1121;
inline constexpr std::uint16_t kDepartmentEdit = 1122;
inline constexpr std::uint16_t kDepartmentDelete = 1123;
inline constexpr std::uint16_t kMoveAreas = 1124;  // the delete question about a department's areas
inline constexpr std::uint16_t kDepartmentName = 1127;
inline constexpr std::uint16_t kAreaList = 1130;
inline constexpr std::uint16_t kAreaNew = 1131;
inline constexpr std::uint16_t kAreaEdit = 1132;
inline constexpr std::uint16_t kAreaDelete = 1133;
inline constexpr std::uint16_t kMoveAppointments = 1134;  // the delete question about appointments
inline constexpr std::uint16_t kAreaName = 1137;
inline constexpr std::uint16_t kAssignDepartment = 1138;
inline constexpr std::uint16_t kNormalDuration = 1139;
inline constexpr std::uint16_t kSymbol = 1140;
inline constexpr std::uint16_t kChooseDepartment = 1155;
inline constexpr std::uint16_t kChooseArea = 1156;
// The appointment dialog: its controls from 1145 in the order of the dialog; the recurrence kind.
inline constexpr std::uint16_t kAppointmentText = 1145;
inline constexpr std::uint16_t kAppointmentDate = 1146;
inline constexpr std::uint16_t kAppointmentTime = 1147;
inline constexpr std::uint16_t kAppointmentDuration = 1148;
inline constexpr std::uint16_t kAppointmentArea = 1149;
inline constexpr std::uint16_t kAppointmentDepartment = 1150;
inline constexpr std::uint16_t kAppointmentRecurrence = 1151;
inline constexpr std::uint16_t kRecurrenceKind = 1165;
// The free-slot search: the wish's date, duration and area, the two choosers' lists.
inline constexpr std::uint16_t kWishDate = 1250;
inline constexpr std::uint16_t kWishDuration = 1251;
inline constexpr std::uint16_t kWishArea = 1252;
inline constexpr std::uint16_t kFreeSlots = 1255;
inline constexpr std::uint16_t kStartTimes = 1256;
// The conflict dialog's buttons.
inline constexpr std::uint16_t kConflictCancel = 1260;
inline constexpr std::uint16_t kConflictSearch = 1261;
inline constexpr std::uint16_t kConflictShorten = 1262;
// The printer setup: its five inputs, port, check box, radio buttons, print, driver.
inline constexpr std::uint16_t kSetupLinesPerPage = 1230;
inline constexpr std::uint16_t kSetupCharsPerLine = 1231;
inline constexpr std::uint16_t kSetupLeftMargin = 1232;
inline constexpr std::uint16_t kSetupTopMargin = 1233;
inline constexpr std::uint16_t kSetupBottomMargin = 1234;
inline constexpr std::uint16_t kSetupPort = 1235;
inline constexpr std::uint16_t kSetupPrintDepartment = 1236;
inline constexpr std::uint16_t kSetupAreaMode = 1237;
inline constexpr std::uint16_t kSetupPrint = 1240;
inline constexpr std::uint16_t kSetupDriver = 1241;
// The working-day dialog: its six inputs in row order.
inline constexpr std::uint16_t kWorkdaysFrom = 1265;
inline constexpr std::uint16_t kWorkdaysUntil = 1266;
inline constexpr std::uint16_t kSaturdaysFrom = 1267;
inline constexpr std::uint16_t kSaturdaysUntil = 1268;
inline constexpr std::uint16_t kSundaysFrom = 1269;
inline constexpr std::uint16_t kSundaysUntil = 1270;
inline constexpr std::uint16_t kRightButton = 1310;
inline constexpr std::uint16_t kButtonsReversed = 1321;
inline constexpr std::uint16_t kWindowListBox = 1305;
// Dialogs whose controls have no help numbers of their own, and any dialog without one (kDialog).
inline constexpr std::uint16_t kDialog = 1330;
inline constexpr std::uint16_t kDateInput = 1331;  // "Datum eingeben": the month view or the typed date
inline constexpr std::uint16_t kWeekend = 1332;
inline constexpr std::uint16_t kHolidayRule = 1333;
inline constexpr std::uint16_t kListSelection = 1334;
inline constexpr std::uint16_t kColourDialog = 1335;
inline constexpr std::uint16_t kVideoModeDialog = 1336;
inline constexpr std::uint16_t kReminderDialog = 1337;
inline constexpr std::uint16_t kWindowListDelete = 1306;
// The search dialog's text and option; the list window.
inline constexpr std::uint16_t kSearchText = 1245;
inline constexpr std::uint16_t kSearchIgnoreCase = 1246;
inline constexpr std::uint16_t kListWindow = 1180;
inline constexpr std::uint16_t kDesktop = 1401;
inline constexpr std::uint16_t kAsciiTable = 1402;
inline constexpr std::uint16_t kCalculator = 1403;
inline constexpr std::uint16_t kListView = 1404;
inline constexpr std::uint16_t kDayOverview = 1405;
inline constexpr std::uint16_t kCalendarWindow = 1406;
inline constexpr std::uint16_t kCalendarInfo = 1407;
inline constexpr std::uint16_t kDateCalculation = 1408;
inline constexpr std::uint16_t kNamesWindow = 1409;
inline constexpr std::uint16_t kHelpWindow = 1419;
}  // namespace hc
