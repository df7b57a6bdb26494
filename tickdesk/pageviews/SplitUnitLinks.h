// What the linked units of split pages share: where the link lists are read and the stock
// they last followed.
#pragma once
#include <windows.h>
#include "shared/market/StockKey.h"

class CStringArray;

// The unit zoom command (放大/缩小单元).
constexpr UINT kUnitZoomCommandId = 30197;

// Reads the ","-separated list of a key of the active page's section; null: the page
// settings file.
using LinkListReader = void (*)(LPCSTR lpszKey, CStringArray& values);
void SetLinkListReader(LinkListReader reader);
// The stock the linked units were last told to follow; null before any.
const StockKey* GetLastLinkedStock();
