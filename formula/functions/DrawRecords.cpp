/*
 * Builds the records in two steps, attaching one of a kind and then giving it text, and reads
 * quoted arguments straight from their nodes without evaluating them.
 */
#include "formula/functions/DrawRecords.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/functions/RoutinePatterns.h"
#include "platform/classlib/String.h"

const char* ArgumentText(const ExprNode* node) {
    if (node == nullptr || node->operation != kOpName) return nullptr;
    if ((node->flags & kNodeStringLiteral) == 0 || (node->flags & kNodeOwnsName) == 0) return nullptr;
    return node->name;
}

// The value wraps instead of being clamped: 300 gives 44 and -1 gives 255.
uint8_t SmallParameter(double x) { return static_cast<uint8_t>(TruncateToInt64(x) & 0xFF); }

CalcAttachment* AttachDrawRecord(CalcValue& element, uint8_t kind) {
    CalcAttachment* record = element.SetAttachment(nullptr, true);
    if (record != nullptr) record->flags[0] = kind;
    return record;
}

void SetDrawRecordText(CalcAttachment* record, const char* text) {
    // Accepting a null record lets AttachTextRecord chain the two steps without testing for a
    // failed allocation.
    if (record == nullptr || text == nullptr || *text == '\0') return;
    const CString copy(text);
    record->SetText(&copy);
}

void AttachTextRecord(CalcValue& element, const char* text) { SetDrawRecordText(AttachDrawRecord(element, 0), text); }
