// Switching a stock's ex-rights records on or off for the charts of a page, and the notice
// with which the charts of a page prepare their bars again after the records changed.
#pragma once
#include <cstdint>
#include <windows.h>

class CViewCutPage;
class StockEntry;

// Every record of the stock takes the in-use flag and the page's charts prepare again: 0; 3
// without a page, -1 without a stock, -2 when the stock has no records. The page repaints
// whenever there is one.
int SetExRightRecordsInUse(CViewCutPage* pPage, const StockEntry* pStock, uint8_t flag);
// The page's chart panes told code with param (each pane once).
void NotifyPagePanes(CViewCutPage* pPage, int code, LPARAM param);
// The ex-rights records changed: the charts of the page prepare their bars again and repaint.
void ReapplyExRights(CViewCutPage* pPage);
