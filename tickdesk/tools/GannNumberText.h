// The number check of the Gann parameter dialogs: digits, signs and (unless a whole number
// is asked for) points only, blanks trimmed; an empty text is 0.
#pragma once

// True when the text passes; *pValue is then the standard conversion of it ("+-5" is 0).
bool GannNumberText(const char* text, bool wholeNumber, double* pValue);
