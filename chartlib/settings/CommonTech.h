// The common indicators (one process-wide formula map with an order list) and the bottom
// indicator list of the day chart in AdvanceFile.cfg, changed through one service routine that
// the formula library also reaches through the shared formula objects.
#pragma once
#include "platform/classlib/String.h"

class CExpression;
class CExpressionMap;
class CObject;

// Commands of CommonTechCommand.
enum CommonTechCommandChar : char {
    kCommonTechAdd = '+',        // object: the indicator's value node
    kCommonTechRemove = '-',     // object: the indicator's value node
    kCommonTechClear = 'd',
    kCommonTechMoveLast = '&',   // object: the formula; to the end of the bottom list
    kCommonTechEmptyEntry = '!', // an empty-named entry in [日线分析]
};

// 1; 0 for "&" without an object. flag and argument are not read.
int CommonTechCommand(CObject* object, int flag, void* argument, char command);
using CommonTechCommandFn = int (*)(CObject* object, int flag, void* argument, char command);

// Stores value under key at the end of the order list, first dropping a value stored under
// the key from both (that value is not deleted).
void AddCommonTechEntry(CExpressionMap* map, LPCSTR key, CObject* value);
// The entries are the indicators' value nodes: their number, and the formula at index of the
// order list (null when there is none).
int GetCommonTechCount();
CExpression* GetCommonTechFormula(int index);
// The name of the formula at index of the order list; empty when there is none.
CString GetCommonTechName(int index);
// The indicator after (next non-zero) or before the named one, wrapping; the last (next) or
// the first when the name is not listed; empty for an empty list.
CString GetAdjacentCommonTech(LPCSTR name, int next);
