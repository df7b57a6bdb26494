#include "formula/engine/CalcValue.h"
#include <atomic>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/FormulaObjectAlloc.h"

namespace {

// Attachments held by elements of this library while other services than its own are
// installed: while there are none, no element array can hold one and the passes that release
// them are skipped. The library's own services count what they make themselves.
std::atomic<int64_t> g_liveAttachments{0};

void CountLive(int64_t change) {
    if (OwnServicesAttachments() < 0) g_liveAttachments.fetch_add(change, std::memory_order_relaxed);
}

}  // namespace

bool AnyElementAttachmentLive() {
    const int64_t own = OwnServicesAttachments();
    return own >= 0 ? own != 0 : g_liveAttachments.load(std::memory_order_relaxed) != 0;
}

CalcValue& CalcValue::operator=(CalcValue&& other) noexcept {
    if (this != &other) {
        ReleaseAttachment();
        value = other.value;
        attachment = other.attachment;
        other.attachment = nullptr;
    }
    return *this;
}

int CalcValue::ReleaseOwnedAttachment() {
    if (attachment != nullptr) CountLive(-1);
    int result = FormulaRelease(attachment, kAllocAttachment);
    attachment = nullptr;
    return result;
}

CalcAttachment* CalcValue::SetAttachment(const CalcAttachment* source, bool force) {
    // The old record goes after the copy, so that a value can be given a copy of its own.
    CalcAttachment* old = attachment;
    attachment = nullptr;
    if (GetFormulaAllocService() != nullptr && (force || source != nullptr))
        attachment = static_cast<CalcAttachment*>(
            FormulaAllocate(const_cast<CalcAttachment*>(source), kAllocAttachment));
    if (attachment != nullptr) CountLive(1);
    if (old != nullptr) CountLive(-1);
    FormulaRelease(old, kAllocAttachment);
    return attachment;
}

void CalcValue::CopyFrom(const CalcValue* other) {
    if (other == nullptr || other == this) return;
    value = other->value;
    ReleaseAttachment();
    if (other->attachment != nullptr) SetAttachment(other->attachment, false);
}
