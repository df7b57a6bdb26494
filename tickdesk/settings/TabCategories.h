// The market categories a report tab can show, and the bounded reading of a tab definition's
// fields (definitions come from files a server refreshes and a user edits).
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

struct TabCategory {
    CString name;  // the display name, trimmed
    MarketType word;
};

// The offered categories of the market table (its order, the placeholder markets 0x1400 and
// 0xF000 left out), then the extended slots of the Shanghai/Shenzhen market from 30 on; of one
// market group (bits 12 to 15) when group is not 0.
std::vector<TabCategory> OfferedTabCategories(MarketType group = 0);
// The trimmed display name of the category a word names; empty when there is none.
CString TabCategoryName(uint32_t word);

// The definition's fields split at the separator (empty fields kept).
std::vector<CString> SplitTabFields(const CString& text, char separator);
// A decimal field: leading blanks and a sign taken, digits up to the first other character,
// bounded to the int range; 0 when there are no digits.
int ParseTabDecimal(const CString& field);
// A hexadecimal market word: false for an empty field, one without digits or one above 16 bits.
bool ParseTabWord(const CString& field, MarketType& word);
