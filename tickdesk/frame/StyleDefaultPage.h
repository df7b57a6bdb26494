// What opening the page style's default page asks of the shell, the page-style reader, the
// pages by name and the hot-key templates, all above or beside the frame. Each answers
// "nothing" until its side sets it.
#pragma once
#include <memory>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class CZqChildFrame;

// The current page style's record.
struct PageStyleRecord {
    CString styleName;
    CString colorTemplate;   // 配色模板
    CString hotKeyTemplate;  // 快键模板
    CString defaultPage;     // 默认页面
    StockKey defaultStock{}; // 默认股票
};

class StyleDefaultPageServices {
public:
    virtual ~StyleDefaultPageServices() = default;
    // The main frame's frame-drawing state word, then a redraw.
    virtual void SetFrameDrawingState(int) {}
    // Closes every frame window but the one kept.
    virtual void CloseOtherFrames(CZqChildFrame*) {}
    // False when there is no current style or its default page is empty (windowstyle.ini).
    virtual bool ReadPageStyle(PageStyleRecord& record);
    // The frame that shows the named page for the stock, or null.
    virtual CZqChildFrame* OpenPageByName(const CString&, const StockKey*) { return nullptr; }
    virtual void ApplyHotKeyTemplate(const CString&) {}
};

StyleDefaultPageServices& GetStyleDefaultPageServices();
// The previous services come back; null puts the defaults back.
std::unique_ptr<StyleDefaultPageServices> ReplaceStyleDefaultPageServices(std::unique_ptr<StyleDefaultPageServices> services);
