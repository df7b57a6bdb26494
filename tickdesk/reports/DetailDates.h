// Calendar steps of yyyymmdd dates for the day commands of the detail tables.
#pragma once

// True for a real calendar date from 1970 to 2099.
bool IsCalendarDate(int yyyymmdd);
// The date days calendar days away (month and year ends handled); 0 for an invalid date.
int StepCalendarDate(int yyyymmdd, int days);
