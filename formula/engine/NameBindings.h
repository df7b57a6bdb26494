// What each name node of a compiled tree stands for, resolved once instead of at every
// evaluation. A binding holds as long as no name table changes: every change of a formula map,
// variable or parameter table, of the shared maps or of an instance's owner starts a new epoch,
// and the bindings of older epochs are resolved again on their next use.
//
// The bindings live in a small table of each thread (keyed by node and formula), so threads
// evaluating the same formula never write to shared memory.
#pragma once
#include <cstdint>

class CExpression;
class CValue;
struct ExprNode;

// A name table changed: every binding is resolved again.
void InvalidateNameBindings();
uint32_t CurrentNameEpoch();

// The entry the name node stands for in the formula (as LookupName with any kind) and its kind;
// null (kind kNameNotFound) when nothing is found. Misses are not kept.
CValue* ResolveBoundName(CExpression* formula, const ExprNode* node, int* kindOut);
