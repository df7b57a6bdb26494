// Extra data that some built-in routines hang on a single bar: a text for string results, the
// date of the record a value came from, or a nested series. Created and destroyed only through
// the host services with kind 3 (FormulaObjectAlloc.h).
#pragma once
#include <cstdint>

class CString;
struct CalcValue;

struct CalcAttachment {
    uint8_t flags[4];     // carried and copied, never read by the engine
    double tag;           // date of the record a value was read from
    CString* text;        // text object (kind 6), or null
    int32_t count;        // element count of the nested array
    CalcValue* elements;  // nested array (kind 4), or null

    // A new attachment is all zero.
    CalcAttachment();
    CalcAttachment(const CalcAttachment&) = delete;
    CalcAttachment& operator=(const CalcAttachment&) = delete;
    // Releases what it owns; the host release service of kind 3 calls this before freeing.
    ~CalcAttachment() { Destroy(); }

    // Releases the text (kind 6) and the elements (kind 4).
    void Destroy();
    // Releases the current text (kind 6); with a text and an allocate service, takes a copy of it.
    CString* SetText(const CString* source);
    // Count 0; the array is released (kind 4) and cleared.
    void ReleaseElements();
    // What allocate kind 3 does with a source: flags and tag, an own text copy, and a deep copy of
    // the nested array when the source has one with a count above 0.
    void CopyFrom(const CalcAttachment& source);
};
