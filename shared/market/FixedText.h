// Text in fixed-width, not necessarily terminated fields of records.
#pragma once
#include <cstddef>
#include "platform/classlib/String.h"

// The field's bytes up to the first zero byte or its width, whichever comes first.
CString FixedFieldText(const char* field, size_t width);
// Copies at most width bytes of text into the field and fills the rest with zeros.
void SetFixedField(char* field, size_t width, const char* text, size_t textLength);
void SetFixedField(char* field, size_t width, const CString& text);
