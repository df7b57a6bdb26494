// One item of the ticker's strip: a news line, a stock's quote line or an announcement.
#pragma once
#include <windows.h>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "platform/classlib/String.h"

constexpr int kDynNewsMeasure = 4;
constexpr int kDynNewsQuoteImage = 0;
constexpr int kDynNewsNewsImage = 2;
constexpr int kDynNewsAnnounceImage = 18;
constexpr int32_t kDynNewsAnnounceKind = 0x0800;

class DynNewsItem {
public:
    DynNewsItem();
    virtual ~DynNewsItem() = default;

    // Measures (flag 4: the rectangle becomes the extent) or draws in the form of the flags
    // (1 multi-line, 2 single-line); without a DC only the rectangle comes back.
    virtual RECT Draw(HDC dc, int flags);
    // The image at the rectangle's left, centred; 16 when there is one, else 0.
    int DrawImage(HDC dc);
    // The text of the id; " -" is stored first for an id without one.
    CString& GetFieldText(int32_t id);
    bool IsQuoteItem() const { return !fields.empty(); }
    bool IsAnnouncement() const { return source != nullptr && kind == kDynNewsAnnounceKind; }
    bool IsStockItem() const { return source != nullptr && kind != kDynNewsAnnounceKind; }
    // What a click does: the announcement list, the stock's chart, an action or the page.
    void Open(bool floating);

    RECT rect = {};
    int image = -1;
    int formatFlags = 0;
    CString text;
    CString link;
    const void* source = nullptr;  // StockEntry, or the held 520-byte announcement record
    int32_t kind = -1;
    std::unordered_map<int32_t, CString> fields;
};

// The announcement browser over the announcement file's records, the given one selected;
// the given one alone when the file has none.
void ShowAnnouncementList(const void* record);
