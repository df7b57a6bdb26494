// The marker list of a K-line pane: the attachment chains of its bars (the ex-rights routine
// keeps its items in them) and the further mark items (information titles, notes) by chain.
// Made anew on every preparation of the bars.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "chartlib/objects/FigurePorts.h"
#include "shared/market/BarRecord.h"
#include "shared/market/SlotChainArray.h"

class KLineBarMarkers {
public:
    void Clear();
    SlotChainArray& Chains() { return chains_; }
    // Appends the item to the bar's chain, made when the bar has none.
    void AddItem(BarRecord& bar, BarMarkItem item);
    // The ex-rights item of the chain first, then the items added.
    std::vector<BarMarkItem> ItemsOf(uint32_t id) const;

private:
    SlotChainArray chains_;
    std::map<uint32_t, std::vector<BarMarkItem>> items_;
};
