// CCutBase: a pane of a chart page, which owns its figures and divider bars and hands
// mouse input, keys and answers on to them. Here only what its children call of it.
#pragma once
#include "chartlib/objects/ZqDrawObj.h"

class CCutBase : public CZqDrawObj {
    DECLARE_DYNCREATE(CCutBase)
public:
    CCutBase() = default;
    explicit CCutBase(const RECT& rect) : CZqDrawObj(rect) {}
};
