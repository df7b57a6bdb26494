// The record of WM_USER + 103 that asks a source view to insert a text: the caret's offset in
// the text after the insertion, and the text. Sent within the process only.
#pragma once
#include <cstdint>
#include <windows.h>

class CString;

inline constexpr UINT kInsertTextMessage = WM_USER + 103;

struct FunctionInsertRecord {
    uint16_t caret;
    CString* text;
};
