/*
 * Keeps the ownership rules of an attachment: its text and nested array come from the allocation
 * services and go back under the same kind. Copying is deep, and may recurse, since a nested
 * element can carry an attachment of its own. Pointers are nulled on release, so Destroy can run
 * again without releasing an object twice.
 */
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaObjectAlloc.h"

CalcAttachment::CalcAttachment()
    : flags{0, 0, 0, 0}, tag(0.0), text(nullptr), count(0), elements(nullptr) {}

void CalcAttachment::Destroy() {
    FormulaRelease(text, kAllocTextCopy);
    text = nullptr;
    ReleaseElements();
}

CString* CalcAttachment::SetText(const CString* source) {
    // The old text goes after the copy, so that the own text can be given again.
    CString* old = text;
    text = nullptr;
    if (source != nullptr)
        text = static_cast<CString*>(FormulaAllocate(const_cast<CString*>(source), kAllocTextCopy));
    FormulaRelease(old, kAllocTextCopy);
    return text;
}

void CalcAttachment::ReleaseElements() {
    count = 0;
    FormulaRelease(elements, kAllocElements);
    elements = nullptr;
}

void CalcAttachment::CopyFrom(const CalcAttachment& source) {
    // A self-copy would otherwise release the very array it is about to read.
    if (&source == this) return;
    for (int i = 0; i < 4; ++i) flags[i] = source.flags[i];
    tag = source.tag;
    SetText(source.text);
    ReleaseElements();
    if (source.elements == nullptr || source.count <= 0) return;
    elements = static_cast<CalcValue*>(FormulaAllocate(FormulaAllocArg(source.count), kAllocElements));
    if (elements == nullptr) return;
    // The count is set only once the array exists, so a failed allocation leaves 0 and null.
    count = source.count;
    for (int32_t i = 0; i < count; ++i) elements[i].CopyFrom(&source.elements[i]);
}
