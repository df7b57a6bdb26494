/*
 * Settles what a routine limited to its last bars needs from its arguments, giving up that
 * shortcut when the known elements cannot decide.
 */
#include "formula/functions/RoutineRange.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/functions/RoutinePatterns.h"

int32_t FirstValidFrom(const CalcValue* elements, int32_t count, int32_t from) {
    if (from <= 0) return FirstValidIndex(elements, count);
    if (elements != nullptr && from < count && !IsInvalidValue(elements[from].value)) return from;
    AbandonLastBars();
    return from;
}

bool ConstantArgument(const ExprNode* node, double* value) {
    // The flag is tested as well as the operation, so a string literal is refused; on false, value
    // stays untouched.
    if (node == nullptr || node->operation != kOpConstant || (node->flags & kNodeStringLiteral)) return false;
    *value = node->number;
    return true;
}
