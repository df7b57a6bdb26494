// The path of the main settings file: "Peltomark.ini" until start-up completes it, once,
// with the Setting folder's path, before any setting is read.
#pragma once
#include "platform/classlib/String.h"

// Puts the Setting folder's path (the folder is created when missing) before the file's
// name and returns the full path; calling again gives the same path.
CString CompleteSettingsFilePath();
