// The links of news items. dynnews.ini comes from the server, so an action link only runs an
// action of the program's own table and a text link is opened only when it is a web address
// or a page in the program's html or Setting folder.
#pragma once
#include "platform/classlib/String.h"

// An action of the table: true when it took the argument.
using DynNewsAction = bool (*)(const CString& argument);
// Adds an action under a number (> 0); the table is empty until someone registers one.
void RegisterDynNewsAction(int number, DynNewsAction action);
DynNewsAction FindDynNewsAction(int number);

// "#argument#number": the number (0 when none or not a number) and the argument.
int ParseDynNewsActionLink(const CString& link, CString* argument, bool* hasArgument);
// Runs the action link; false when no action of the table took it.
bool RunDynNewsActionLink(const CString& link);
// The address a text link opens: itself for http: and https:, the full path of a page in the
// program's html or Setting folder (a relative one from the program folder); empty otherwise.
CString ResolveDynNewsLink(const CString& link);
bool IsOpenableDynNewsLink(const CString& link);
