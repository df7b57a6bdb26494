// FormulaTreeNode: one formula tree item in transit (copying, importing, tree and export files).
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

class CArchive;
class CValue;

struct FormulaTreeNode {
    // Item kinds as the tree and its files know them; anything else is a leaf.
    enum Kind : uint8_t { KindRoot = 1, KindGroup = 2, KindFormula = 4 };

    // The formula holder (a CExpValue; a condition holder carries kValueCondition), or null for a
    // root or a group. Loading replaces (and deletes) the holder the node had.
    CValue* holder = nullptr;
    CString text;
    uint8_t kind = KindFormula;
    int32_t image = 0;
    int32_t selectedImage = 0;
    uint8_t type = 0;  // formula type: 1, 2, 4, 8, 16 recycle bin, 17 combined conditions
    // Tree item state and its mask; not stored.
    uint32_t state = 0;
    uint32_t stateMask = 0;

    // Stored form: holder kind byte (and the holder's content), type byte, text, kind byte,
    // image, selected image. Errors raise the archive's exceptions.
    void Serialize(CArchive& ar);
    // The stored form of an export file: a formula goes without its password.
    void SerializeForExport(CArchive& ar);

private:
    void WriteFields(CArchive& ar);
};
