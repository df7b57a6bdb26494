// The floating window of the real-time commentary (实时解盘): each pushed 0x0A08 packet's
// records are listed, newest last, in a blue word-wrapped list at the screen's bottom right. An
// item that carries only its summary opens its category's stored items in the information-tree
// page. The page frame holds the single window; it deletes itself when closed.
#pragma once
#include <cstdint>
#include "platform/classlib/ListBox.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kFloatWndDialog = 465;
constexpr UINT kFloatListId = 1001;
constexpr uint16_t kCommentaryAnswer = 0x0A08;

// One record of a commentary packet, read within the packet's bytes.
struct CommentaryRecordView {
    int32_t date = 0;
    int32_t time = 0;
    CString summary;
    int16_t more = 0;
    CString text;
};

struct FloatInfoItem {
    int32_t date = 0;
    int32_t time = 0;
    CString heading;
    int16_t more = 0;
    CString body;
};

class CZqFloatWnd;

class CFloatInfoList : public CListBox {
public:
    explicit CFloatInfoList(CZqFloatWnd* pOwner) : m_pOwner(pOwner) {}
    ~CFloatInfoList() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT) override {}
    const FloatInfoItem* ItemAt(int index) const;
    // The item under a client point, or null; "more" items only when bMoreOnly.
    const FloatInfoItem* ItemUnder(CPoint point, bool bMoreOnly) const;
    // Frees the items' records and empties the list.
    void FreeItems();

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnContextMenu(CWnd*, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    CZqFloatWnd* m_pOwner;
};

class CZqFloatWnd : public CVelBaseDialog {
public:
    CZqFloatWnd(UINT nTemplate, CWnd* pParent, CZqFloatWnd** ppOwner);
    ~CZqFloatWnd() override;

    // 1 when the packet was taken (or is of another type), 0 when nothing was shown.
    int OnCommentaryData(const uint8_t* packet, int length);
    // The packet's records, in order; a record that runs past the bytes ends the walk.
    static std::vector<CommentaryRecordView> ReadRecords(const uint8_t* packet, int length,
                                                         std::vector<int>* recordSizes = nullptr);
    static int IsCategoryShown(int id, int force);
    int AddCommentaryItem(const CommentaryRecordView& record);
    // The item's texts; the pixel height of heading + body.
    int FormatCommentaryItem(const CommentaryRecordView& record, CString& body, CString& heading);
    int MeasureItemText(const CString& text);
    void OpenCommentaryItem(const FloatInfoItem* pItem);
    // 2 close, 1 settings, 0 commentary menu, -1 none.
    int HitTestCaptionButtons(CPoint screenPoint) const;
    // The client rectangle of a caption button (0 menu, 1 settings, 2 close).
    CRect CaptionButtonRect(int button) const;
    // The strip's colours, for who checks the drawing.
    static constexpr COLORREF kStripColour = RGB(38, 74, 160);
    static constexpr COLORREF kButtonColour = RGB(72, 112, 204);
    static constexpr COLORREF kGlyphColour = RGB(255, 255, 255);
    // The favourites file of the current category; empty when the name is no plain file name.
    CString FavoritesFile() const;

    const CString& GetCategoryName() const { return m_strCategory; }
    CFloatInfoList& List() { return m_list; }
    // The font the items are measured and drawn with.
    HFONT ItemFont();

    // Where OpenCommentaryItem sends the records (tests put a recorder in place; null restores).
    using TreePageOpener = void (*)(CWnd* pOwner, const CString& category, const void* pSelected,
                                    const std::vector<uint8_t>& records, int count);
    static TreePageOpener SetTreePageOpener(TreePageOpener opener);

protected:
    void PostNcDestroy() override;
    LRESULT HitTestCaption(CPoint point) override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    // The client less the margins: the list's place below the caption strip.
    CRect ListRect() const;
    void DrawCaptionStrip(HDC dc);

    int m_metrics[4] = {6, 20, 0, 0};  // left margin, caption strip, right and bottom margins
    CString m_strCategory = "实时解盘";
    CFloatInfoList m_list;
    CZqFloatWnd** m_ppOwner;
    HFONT m_hItemFont = NULL;
};

// The frame's three roads through the dialogue windows: the window now, a new one, its answer.
HWND GetFloatingCommentaryWindow();
HWND CreateFloatingCommentaryWindow(CWnd* pFrame, UINT nTemplate);
int GiveFloatingCommentaryPacket(HWND hWnd, const uint8_t* packet, int length);
