#include "formula/engine/CalcValue.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/FormulaObjectAlloc.h"

CalcValue& CalcValue::operator=(CalcValue&& other) noexcept {
    if (this != &other) {
        ReleaseAttachment();
        value = other.value;
        attachment = other.attachment;
        other.attachment = nullptr;
    }
    return *this;
}

int CalcValue::ReleaseOwnedAttachment() {
    int result = FormulaRelease(attachment, kAllocAttachment);
    attachment = nullptr;
    return result;
}

CalcAttachment* CalcValue::SetAttachment(const CalcAttachment* source, bool force) {
    // The old record goes after the copy, so that a value can be given a copy of its own.
    CalcAttachment* old = attachment;
    attachment = nullptr;
    if (GetFormulaAllocService() != nullptr && (force || source != nullptr))
        attachment = static_cast<CalcAttachment*>(
            FormulaAllocate(const_cast<CalcAttachment*>(source), kAllocAttachment));
    FormulaRelease(old, kAllocAttachment);
    return attachment;
}

void CalcValue::CopyFrom(const CalcValue* other) {
    if (other == nullptr || other == this) return;
    value = other->value;
    ReleaseAttachment();
    if (other->attachment != nullptr) SetAttachment(other->attachment, false);
}
