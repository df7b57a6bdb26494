// The former-name market 0xF000: one entry per former name listed in oldname.ini, each a copy
// of the real stock's entry under that name, so code search and the keyboard wizard find a
// stock by a name it used to have.
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

class CStringArray;
class MarketInfo;

constexpr MarketType kFormerNameMarketWord = 0xF000;
constexpr MarketType kFormerNameCategory = 0xF001;

// 1 when the names are loaded or were current (oldname.ini unchanged since, without force);
// 0 when oldname.ini or the market is missing or the file lists no code.
int LoadFormerNames(int force);
// Makes the entries of one section after those the market's first category already counts;
// positions past the market's list are skipped. Returns the number of entries made.
int ReadFormerNameSection(const CStringArray& codes, const char* section, const char* path, MarketType word,
                          MarketInfo* market);
// The help text for key from HelpID.cfg ("这是什么?" when there is none).
CString GetHelpIdFileEntry(const char* key);
