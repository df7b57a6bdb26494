// The drag selection of a range of bars and the zoom and selection records the K-line figure
// hands to its pane. The records go as key-down messages whose second parameter is the
// record's address, sent through the register of messages in flight: the pane acts on one
// only when it came from this process.
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

void SetItem(FigureSelection& record, uint8_t kind, float a, float b)
{
    if (record.item == nullptr)
        record.item = new uint8_t[13];
    const int32_t zero = 0;
    record.item[0] = kind;
    std::memcpy(record.item + 1, &a, 4);
    std::memcpy(record.item + 5, &b, 4);
    std::memcpy(record.item + 9, &zero, 4);
}

void SendRecord(HWND window, WPARAM which, FigureSelection* record)
{
    if (window != NULL)
        AfxSendInProcess(window, WM_KEYDOWN, which, reinterpret_cast<LPARAM>(record));
}

}  // namespace

int CDrawTechKLine::OnSelection(int x1, int, int x2, int y2, int request)
{
    const HWND window = HostWindow(host);
    auto repaint = [this]() {
        repaintRect = bounds;
        if (host != nullptr)
            host->RedrawObject(this);
        return 0;
    };
    if (request == kSelectIntervalFollow || request == kSelectIntervalMove || request == kSelectDragSecond) {
        const int distance = x1;
        const bool fromRight = GetPublicData()->TestStyleFlags(0x20) != 0;
        if (distance < 0 && (fromRight ? firstVisible == 0 : VisibleEnd() >= barCount))
            return 0;
        if (request == kSelectIntervalMove) {
            FigureSelection reset;
            reset.kind = 5;
            SendRecord(window, 1024, &reset);
            return 0;
        }
        if (unitWidth == 0 || distance == 0)
            return 0;
        selection.kind = 3;
        selection.value = static_cast<float>(distance);
        selection.index = static_cast<float>(VisibleEnd());
        SetItem(selection, 4, unitWidth, static_cast<float>(VisibleEnd()));
        SendRecord(window, 1024, &selection);
        return 1;
    }
    if (unitWidth >= (IsInAnalysisMode() ? 180.0f : 80.0f))
        return repaint();
    if (barSlots.empty())
        return repaint();
    int xa = x1, xb = x2;
    const int sa = FindSlotAtX(barSlots.data(), unitWidth, &xa);
    const int sb = FindSlotAtX(barSlots.data(), unitWidth, &xb);
    int a = sa < 0 ? -1 : sa + firstVisible;
    int b = sb < 0 ? VisibleEnd() - 1 : sb + firstVisible;
    if (a > b)
        std::swap(a, b);
    a = std::max(a, 0);  // a point left of the bars starts the range at the first bar
    if (b - a + 1 < 2)
        return repaint();
    selection.kind = 1;
    selection.value = static_cast<float>(b - a + 1);
    selection.index = static_cast<float>(b);
    SetItem(selection, 2, unitWidth, static_cast<float>(cursorIndex));
    if (request == kSelectNone)
        SendRecord(window, 1025, &selection);
    else if ((request == kSelectInterval || request == kSelectZoomRect) && window != NULL)
        ::SendMessageA(window, WM_RBUTTONUP, 38, MAKELPARAM(x2, y2));
    return 1;
}
