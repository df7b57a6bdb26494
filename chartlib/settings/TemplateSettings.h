// The chosen colour template's own settings in ColorTempl.cfg of the Setting folder.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

// Template kinds of WriteTemplateSetting.
constexpr int kColourTemplateKind = 1;

// The Setting folder's ColorTempl.cfg.
CString GetColourTemplateFilePath();
// The colour template the user chose (application profile "system", key "ColorTempl.cfg");
// empty when none is chosen.
CString GetChosenColourTemplate();
// Writes key=value into the chosen colour template's section. The file is changed in a copy
// beside it that replaces it only when written, so a failure leaves the old file whole. 0
// when no template is chosen, for another kind, or when the write failed; else 1.
int WriteTemplateSetting(LPCSTR key, LPCSTR value, int kind);
