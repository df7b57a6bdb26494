// Page styles: named looks of the whole program kept in windowstyle.ini, with the chosen
// colour, font and hot-key templates.
#pragma once
#include "platform/classlib/String.h"

class CStringArray;

// The Setting folder's windowstyle.ini.
CString GetWindowStyleFilePath();
// Every style name of windowstyle.ini in file order, read once while it is empty (never null).
CStringArray* GetPageStyleNames();
