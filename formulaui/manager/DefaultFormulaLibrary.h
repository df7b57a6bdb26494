// The program's default formula library: the four tree files written at the first start, when
// missing, from the formula texts of resources/DefaultFormulas.txt (compiled in).
#pragma once
#include "formulaui/manager/FormulaNodeList.h"

// The library's text as the program holds it (GBK).
const char* GetDefaultFormulaText();

// The nodes of one tree in tree order (its root, groups and formulas, then the recycle bin);
// false when the text is damaged or names no such tree.
bool BuildDefaultFormulaTree(const char* treeName, FormulaNodeList& nodes, const char* text = nullptr);

// Writes every tree file missing in the folder (an existing one is left as it is); the number
// written, or -1 when one could not be written.
int WriteDefaultFormulaFiles(const char* folder);
