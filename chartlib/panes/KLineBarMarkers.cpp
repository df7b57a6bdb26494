/*
 * Keeps bar marks under a chain id stored in the bar itself: ex-rights items sit in the chain's
 * slot, other items in a map under the same id. A query joins both into fresh copies.
 */
#include "chartlib/panes/KLineBarMarkers.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/ExRights.h"

void KLineBarMarkers::Clear()
{
    // Both go together: ids restart with the chains, so leftover items would turn up on new bars.
    chains_.Clear();
    items_.clear();
}

void KLineBarMarkers::AddItem(BarRecord& bar, BarMarkItem item)
{
    if (chains_.FindChain(bar.attachment) == nullptr) {
        chains_.AddChain();
        // The id is the count after adding, so the first chain is 1.
        bar.attachment = static_cast<uint32_t>(chains_.GetCount());
    }
    items_[bar.attachment].push_back(std::move(item));
}

std::vector<BarMarkItem> KLineBarMarkers::ItemsOf(uint32_t id) const
{
    std::vector<BarMarkItem> out;
    SlotNode* head = chains_.FindChain(id);
    if (head == nullptr)
        return out;
    // The slot's value must point to a full ExRightItem, as that many bytes are copied.
    if (SlotNode* slot = GetListItemAt(head, kExRightAttachmentSlot); slot != nullptr && slot->value != nullptr) {
        BarMarkItem item;
        item.kind = 1;
        const auto* bytes = static_cast<const uint8_t*>(slot->value);
        item.record.assign(bytes, bytes + sizeof(ExRightItem));
        out.push_back(std::move(item));
    }
    const auto found = items_.find(id);
    if (found != items_.end())
        out.insert(out.end(), found->second.begin(), found->second.end());
    return out;
}
