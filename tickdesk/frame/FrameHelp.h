// What the frame's help and style commands share with the rest of the program.
#pragma once
#include <windows.h>

class CDlgWaitProgress;

// The help download's progress window while it is shown, else null.
CDlgWaitProgress* GetHelpDownloadProgress();

// The colour settings' template loader (colour template, font template, kind); the settings
// side sets it, and without one nothing is loaded.
using StyleTemplateLoader = void (*)(LPCSTR lpszColor, LPCSTR lpszFont, int nKind);
StyleTemplateLoader SetStyleTemplateLoader(StyleTemplateLoader loader);
