// Small readers of the item files the frame commands use, each bounded by what it was given.
#pragma once
#include <cstddef>
#include <vector>
#include <windows.h>
#include "platform/classlib/String.h"

// The numbered lines of NewTechList.ini's text: non-empty lines without "[" are collected, and
// a line with "[" closes the collected group; lines after the last "[" line stay unnumbered.
// Lines are cut at 255 bytes, surrounding blanks trimmed.
std::vector<CString> ParseNewTechList(const char* text, size_t length);
// The file read whole (at most 1 MB); an empty list when it cannot be read.
std::vector<CString> ReadNewTechListLines(LPCSTR lpszPath);
// The fields of a value split at ",", empty fields kept.
std::vector<CString> SplitAtComma(const CString& value);
// The key names of a section of the application's profile file, in file order (a bare file
// name resolves as the profile functions resolve it).
std::vector<CString> ReadAppProfileKeys(LPCSTR lpszSection);
// The first text of the program file's version block (the first of its strings that is set).
CString ReadProgramVersionText();
// The feedback dialog's text: the version text without its tab and the three characters after
// it; empty when it holds no tab.
CString FeedbackTextOf(const CString& versionText);
