// The panels of the right-hand view: their ids and captions and which panels a page kind and
// a market offer.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

constexpr int kPanelQuote = 40000;
constexpr int kPanelTicks = 40001;
constexpr int kPanelPriceTable = 40002;
constexpr int kPanelTrend = 40003;
constexpr int kPanelIndex = 40004;
constexpr int kPanelWeb = 40007;
constexpr int kPanelCost = 40008;
constexpr int kPanelBuyQueue = 40014;
constexpr int kPanelSellQueue = 40015;
constexpr int kPanelRelated = 40018;
constexpr int kPanelValueHK = 40020;
constexpr int kPanelValueHKWarrant = 40023;
constexpr int kPanelValueOther = 40024;
constexpr int kPanelFuturesTicks = 40025;
constexpr int kPanelFinance = 40030;
constexpr int kPanelRights = 40032;
constexpr int kPanelValue = 40034;
constexpr int kPanelDragon = 40045;
constexpr int kPanelPosition = 40047;
constexpr uint32_t kNoCostDisplayFlag = 0x200000;

// The full or the one-character caption of a panel id; empty for an unknown id.
CString GetRightPanelCaption(int id, bool shortCaption);

// What a stock offers on the right of a page of the kind.
struct RightPanelChoice {
    bool ieOnly;      // the option "右边小图只显示ie页面"
    bool indexFlag;   // the page shows an index
    int pageKind;
    MarketType market;
    bool noCost;      // display flag 0x200000
};
// The panel ids in tab order; *result the strip's answer (1 where the list ends early).
std::vector<int> ChooseRightPanels(const RightPanelChoice& choice, int* result);
