// Making the records that drawing and text routines hang on bars (a CalcAttachment: kind in
// flags[0], three small parameters in flags[1..3], the number in tag, a text of kind 6), and
// reading the text constants of their arguments.
#pragma once
#include <cstdint>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"

struct ExprNode;

// The text of a quoted-string argument; null for any other node.
const char* ArgumentText(const ExprNode* node);

// A small record parameter: the low 8 bits of the value truncated toward zero.
uint8_t SmallParameter(double x);

// Releases the element's record (kind 3) and attaches a new all-zero one of the kind; null when
// the allocator gives none.
CalcAttachment* AttachDrawRecord(CalcValue& element, uint8_t kind);
// Sets the record's text to a copy (kind 6); null or empty text leaves it without one.
void SetDrawRecordText(CalcAttachment* record, const char* text);
// A kind-0 text record on the element with the text (none for a null text).
void AttachTextRecord(CalcValue& element, const char* text);
