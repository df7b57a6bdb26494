#include "formula/engine/NameBindings.h"
#include <atomic>
#include <cstddef>
#include "formula/engine/ExprNode.h"
#include "formula/engine/NameLookup.h"
#include "formula/engine/ThreadSlot.h"

namespace {

// Starts at 1 so that an empty slot (epoch 0) never matches.
std::atomic<uint32_t> g_epoch{1};

// Plain data, so that the thread's table starts zeroed without a constructor.
struct Binding {
    const ExprNode* node;
    const CExpression* formula;
    const char* name;  // a node given another name text is resolved again
    CValue* entry;
    uint32_t epoch;
    int kind;
};

// Direct-mapped: a collision only costs one lookup more.
constexpr size_t kSlots = 512;

struct BindingTable {
    Binding slots[kSlots];
};

ThreadSlot<BindingTable>& TableSlot() {
    static ThreadSlot<BindingTable> slot;
    return slot;
}

size_t SlotOf(const ExprNode* node, const CExpression* formula) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(node) ^ (reinterpret_cast<uintptr_t>(formula) >> 4);
    return static_cast<size_t>((key >> 4) ^ (key >> 13)) % kSlots;
}

}  // namespace

void InvalidateNameBindings() { g_epoch.fetch_add(1, std::memory_order_relaxed); }

uint32_t CurrentNameEpoch() { return g_epoch.load(std::memory_order_relaxed); }

CValue* ResolveBoundName(CExpression* formula, const ExprNode* node, int* kindOut) {
    const uint32_t epoch = CurrentNameEpoch();
    Binding& b = TableSlot().Get().slots[SlotOf(node, formula)];
    if (b.epoch == epoch && b.node == node && b.formula == formula && b.name == node->name) {
        *kindOut = b.kind;
        return b.entry;
    }
    CValue* entry = LookupName(formula, node->name, kLookupAnyKind, kindOut);
    if (entry != nullptr) b = Binding{node, formula, node->name, entry, epoch, *kindOut};
    return entry;
}
