// Per-market display texts: NegativeIndex.ini in the Setting folder lists the markets (key
// "1100" and so on, section "SHOWVALUE") and names each one's ini file, whose section
// "INFO" holds, per key, pieces "item=text" separated by the byte 0x02.
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

// The market key of a word: word & 0xFFF0 in upper-case hexadecimal ("1100").
CString GetMarketTextKey(MarketType word);
// Reads NegativeIndex.ini afresh; when it exists every loaded market table is unloaded.
// An ini name that is not a plain file name leaves its market unlisted.
void LoadNegativeIndexList();
// load: loads the market's texts when it is listed and not yet loaded; otherwise unloads
// them. Returns the number of loaded markets.
int LoadMarketDisplayTexts(MarketType word, bool load);
// out = the market's text for key ("<INFO key>-<item>"), or empty.
void GetMarketDisplayText(const CString& key, MarketType word, CString& out);
// After the server sent a file of that name: the market keyed by the name and every market
// whose ini file is the name + ".ini" (case ignored) load their texts again on next use.
// Returns the number of markets marked.
int MarkMarketTextsStale(const CString& fileName);

// What the tables hold: the listed market keys, their ini names and the loaded markets.
struct MarketDisplayTextSizes {
    int listed = 0;
    int files = 0;
    int loaded = 0;
};
MarketDisplayTextSizes GetMarketDisplayTextSizes();
