#include "tickdesk/frame/IntelligentBatch.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/RangeItem.h"
#include "formula/engine/UnionCondition.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "tickdesk/frame/FrameCalcServices.h"

namespace {

constexpr WPARAM kStockDone = 4;
constexpr WPARAM kRunEnd = 5;
constexpr WPARAM kBatchDone = 4;

struct Batch {
    CalcRequest request;
    UnionCondition condition;
    RangeItem shanghai{"上证Ａ股", 0x1101};
    RangeItem shenzhen{"深证Ａ股", 0x1201};
    CPtrArray range;
    HWND requester = NULL;
    bool running = false;
};

Batch& TheBatch() {
    static Batch batch;
    return batch;
}

}  // namespace

LRESULT StartIntelligentBatch(const CalcRequest* request, HWND requester, HWND frame) {
    Batch& batch = TheBatch();
    if (request == nullptr || request->combined == nullptr || requester == NULL || !::IsWindow(requester)) return 0;
    // A running scan still reads the batch's copy: it is stopped before the copy changes.
    if (IsCalcActive()) RequestCalcStop();
    if (IsCalcActive()) return 0;
    batch.running = false;
    batch.condition.CopyFrom(request->combined);
    batch.request = CalcRequest{};
    batch.request.flags = kCalcHistoryScan;
    batch.request.combined = &batch.condition;
    batch.request.endDate = request->endDate;
    batch.request.daySpan = request->daySpan;
    if (batch.range.GetSize() == 0) {
        batch.range.Add(&batch.shanghai);
        batch.range.Add(&batch.shenzhen);
    }
    batch.request.range = &batch.range;
    batch.requester = requester;
    batch.running = true;
    if (StartCalcFor(&batch.request, frame) == 1) return 1;
    batch.running = false;
    batch.requester = NULL;
    return 0;
}

bool TakeIntelligentBatchAnswer(WPARAM code) {
    Batch& batch = TheBatch();
    if (!batch.running || (code != kStockDone && code != kRunEnd)) return false;
    if (code == kRunEnd) {
        batch.running = false;
        const HWND requester = batch.requester;
        batch.requester = NULL;
        if (requester != NULL && ::IsWindow(requester))
            AfxSendInProcess(requester, ::RegisterWindowMessageA("Compile Data"), kBatchDone, 0);
    }
    return true;
}

bool IsIntelligentBatchRunning() { return TheBatch().running; }
