#include "formulaui/manager/FormulaTreeNode.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "platform/classlib/Archive.h"

void FormulaTreeNode::SerializeForExport(CArchive& ar) {
    auto* value = dynamic_cast<CExpValue*>(holder);
    CExpression* formula = value != nullptr && !value->IsCondition() ? value->GetFormula() : nullptr;
    if (formula == nullptr) {
        Serialize(ar);
        return;
    }
    // The holder's kind byte as it writes it; the formula's own form without the password.
    if (formula->TestFlags(kFormulaNotStored)) {
        ar << static_cast<BYTE>(kArchiveNothing);
    } else {
        ar << static_cast<BYTE>(kArchiveFormula);
        formula->SerializeForExport(ar);
    }
    WriteFields(ar);
}

void FormulaTreeNode::WriteFields(CArchive& ar) {
    ar << static_cast<BYTE>(type);
    ar.WriteCString(text);
    ar << static_cast<BYTE>(kind) << static_cast<LONG>(image) << static_cast<LONG>(selectedImage);
}

void FormulaTreeNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The holder writes its kind byte itself (0 for a temporary formula).
        if (holder != nullptr)
            holder->Serialize(ar);
        else
            ar << static_cast<BYTE>(kArchiveNothing);
        WriteFields(ar);
        return;
    }
    BYTE holderKind = 0;
    ar >> holderKind;
    delete holder;
    holder = nullptr;
    if (holderKind == kArchiveFormula || holderKind == kArchiveCondition) {
        auto* value = new CExpValue();
        if (holderKind == kArchiveCondition) value->m_flags = kValueCondition;
        holder = value;
        value->Serialize(ar);  // on an exception the half-read holder stays for the owner to free
    } else if (holderKind != kArchiveNothing) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    BYTE storedType = 0, storedKind = 0;
    LONG storedImage = 0, storedSelected = 0;
    ar >> storedType;
    ar.ReadCString(text);
    ar >> storedKind >> storedImage >> storedSelected;
    type = storedType;
    kind = storedKind;
    image = storedImage;
    selectedImage = storedSelected;
}
