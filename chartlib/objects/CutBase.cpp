#include "chartlib/objects/CutBase.h"

IMPLEMENT_DYNCREATE(CCutBase, CZqDrawObj)
