#include "shared/market/SlotChainArray.h"

SlotNode* AppendListNodes(SlotNode* node, int16_t count)
{
    if (node == nullptr)
        return nullptr;
    SlotNode* last = node;
    for (int i = 0; i < count; ++i) {
        last->next = new SlotNode{nullptr, last->next};
        last = last->next;
    }
    return last;
}

SlotNode* GetListItemAt(SlotNode* node, int index)
{
    if (node == nullptr || index < 0)
        return nullptr;
    SlotNode* item = node->next;
    for (int i = 0; i < index && item != nullptr; ++i)
        item = item->next;
    return item;
}

SlotChainArray::~SlotChainArray() { Clear(); }

SlotNode* SlotChainArray::AddChain()
{
    auto* head = new SlotNode{nullptr, nullptr};
    AppendListNodes(head, kSlotsPerChain);
    chains_.push_back(head);
    return head;
}

void SlotChainArray::Clear()
{
    for (SlotNode* head : chains_) {
        SlotNode* node = head->next;
        while (node != nullptr) {
            SlotNode* next = node->next;
            delete node;
            node = next;
        }
        delete head;
    }
    chains_.clear();
}

SlotNode* SlotChainArray::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? chains_[static_cast<size_t>(index)] : nullptr;
}

uint32_t SlotChainArray::GetChainId(const SlotNode* head) const
{
    for (size_t i = 0; i < chains_.size(); ++i)
        if (chains_[i] == head)
            return static_cast<uint32_t>(i + 1);
    return 0;
}

SlotNode* SlotChainArray::FindChain(uint32_t id) const
{
    return id != 0 && id <= chains_.size() ? chains_[id - 1] : nullptr;
}
