// Resolving a formula name: the shared maps, the formula's own tables, then its owner.
#pragma once
#include "platform/classlib/String.h"

class CExpression;
class CValue;

// What a name was found as.
enum NameKind : int {
    kNameNotFound = 0,
    kNameFormula = 1,       // the formula map, with a formula kind
    kNameShared = 2,        // the second shared map
    kNameFunction = 3,      // a built-in function
    kNameVariable = 4,      // the formula's own variable
    kNameParameter = 6,     // the formula's own parameter
};

// Any kind: the second map, the function map, the own variables, the own parameters, then the
// owner of an inline instance; the first hit wins.
inline constexpr int kLookupAnyKind = 0;

// The node the name stands for, and what it was found as (kNameNotFound and null when nothing).
// With a formula kind only the formula map is asked. The name is upper-cased first.
CValue* LookupName(CExpression* formula, LPCSTR name, int formulaKind, int* kindOut);
