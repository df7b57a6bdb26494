// The source text of the arbitrage formula "TLFX": two security lines and a result line built
// from the user's choices. Names and data texts are checked so that nothing the servers or
// the user typed changes what the formula says.
#pragma once
#include "platform/classlib/String.h"

class StockEntry;

struct ArbitrageChoice {
    const StockEntry* first = nullptr;
    const StockEntry* second = nullptr;
    int field = 0;     // 0 open, 1 close, 2 high, 3 low
    int method = 0;    // 0 套利分析, 1 叠加显示
    int op = 1;        // index into "+", "-", "*", "/"; -1 none
    CString data1 = "d1";
    CString data2 = "d2";
};

// The style number of the arbitrage lines.
constexpr int kArbitrageStyle = 1073807360;

// 1 with the source, else -2 (a name of blanks and dots, or a code that is not six letters
// and digits), -3 (no operator), -4 / -5 (data 1 without "d1", data 2 without "d2", or one
// holding ';', ':', '"', '$' or a line break; message then holds the prompt).
int BuildArbitrageSource(const ArbitrageChoice& choice, CString& source, CString& message);
// The name as the formula may hold it: blanks and dots removed; fallback when what is left
// holds anything but ASCII letters, digits and double-byte characters; empty stays empty.
CString ArbitrageName(const CString& name, const char* fallback);
