// A sample skinned dialog, run modal, for looking at the caption strip and the buttons, a
// ticking list of kind 19, a report grid with both skinned scroll bars beside it, and the
// message box in show mode over it; beside it a window with the folder bar over three tree
// folders and the rich-text log; below them the gradient and percent bars, a blinking link
// label, a coloured edit and the status bar's home picture playing.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/TreeCtrl.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/AnimatedPicture.h"
#include "shared/skin/ChatRichEd.h"
#include "shared/skin/ColorStatic.h"
#include "shared/skin/GradientProgressBar.h"
#include "shared/skin/PercentBar.h"
#include "shared/skin/Text.h"
#include "shared/skin/DwrCoolOutBarCtrl.h"
#include "shared/skin/MessageBoxDontAskAgain.h"
#include "shared/skin/SkinScrollBarEx.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelListCtrlBase.h"
#include "../GifSamples.h"

namespace {

constexpr UINT kDemoDialog = 29604;
constexpr int kTickList = 1010, kGrid = 1011, kVertBar = 1012, kHorzBar = 1013;
constexpr UINT_PTR kNoticeTimer = 1, kProgressTimer = 2;

class CSkinDemoDialog : public CVelBaseDialog {
public:
    CSkinDemoDialog() : CVelBaseDialog(kDemoDialog) {}

    BOOL OnInitDialog() override
    {
        const BOOL result = CVelBaseDialog::OnInitDialog();
        FillTicks();
        FillGrid();
        PlaceBars();
        OpenFolderPage();
        ShowProgressAndLabels();
        SetTimer(kNoticeTimer, 1000);
        return result;
    }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == kProgressTimer) {
            m_nStep = (m_nStep + 1) % 101;
            m_gradient.SetPosition(static_cast<float>(m_nStep) / 100.0f);
            m_percent.SetPos(m_nStep);
            return;
        }
        KillTimer(nIDEvent);
        // Over the dialog, as the page frame's one-time notices; no section: shown every run.
        MessageBoxDontAskAgain(m_hWnd, "切换到全屏状态后，按ESC键可以退出全屏。", "提示",
                               MB_OK | MB_ICONEXCLAMATION | kMbDontShowAgain, 0, FALSE, nullptr);
    }
    afx_msg void OnVScroll(UINT nCode, UINT nPos, CWnd* pBar) { Scroll(m_vert, nCode, nPos, pBar); }
    afx_msg void OnHScroll(UINT nCode, UINT nPos, CWnd* pBar) { Scroll(m_horz, nCode, nPos, pBar); }
    DECLARE_MESSAGE_MAP()

private:
    // The home picture of the status bar: Setting\home.gif, written here when missing.
    static CString HomePicturePath()
    {
        const CString path = GetFolderPath(4, 0) + "home.gif";
        if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
            std::vector<gifsample::FrameSpec> frames;
            for (int i = 0; i < 6; ++i)
                frames.push_back({i % 3, 25, 2, i * 16, 0, 16, 16});
            const auto gif = gifsample::MakeGif(96, 16, frames);
            if (FILE* f = std::fopen(path, "wb")) {
                std::fwrite(gif.data(), 1, gif.size(), f);
                std::fclose(f);
            }
        }
        return path;
    }

    void ShowProgressAndLabels()
    {
        CRect area(8, 232, 410, 272);
        ::MapDialogRect(m_hWnd, &area);
        const int row = area.top, second = area.top + 26;
        m_gradient.Create(WS_CHILD | WS_VISIBLE, CRect(area.left, row, area.left + 255, row + 20), this, 2101);
        m_gradient.SetPosition(0.62f);
        m_percent.Create(WS_CHILD | WS_VISIBLE, CRect(area.left + 265, row, area.left + 465, row + 20), this, 2102);
        m_percent.SetRange(0, 100);
        m_percent.SetPos(45);
        m_status.Create("附件阅读器缺失，点击下载", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                        CRect(area.left, second, area.left + 200, second + 18), this, 2103);
        m_status.SetLabelColorAndRedraw(RGB(200, 0, 0));
        m_status.SetLinkTarget("http://127.0.0.1/reader.htm");
        m_status.SetLinkCursor(::LoadCursorA(NULL, IDC_HAND));
        m_status.SetBlinkMode(CColorStatic::kColorBlink);
        m_status.SetBlinkBackColor(RGB(255, 255, 160));
        m_status.SetTimer(1, 700, nullptr);
        m_text.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(area.left + 210, second, area.left + 330, second + 20),
                      this, 2104);
        m_text.SetWindowText("资讯标题");
        m_text.SetCtrlColorAndRedraw(RGB(0, 0, 200));
        m_text.SetBackColor(RGB(230, 240, 255));
        m_home.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, CRect(area.left + 340, second, area.left + 436, second + 16),
                      this, 2105);
        if (m_home.Load(HomePicturePath()))
            m_home.Draw();
        SetTimer(kProgressTimer, 200);
    }

    void OpenFolderPage()
    {
        CRect area(8, 164, 400, 226);
        ::MapDialogRect(m_hWnd, &area);
        m_folders.Create(WS_VISIBLE, CRect(area.left, area.top, area.left + 190, area.bottom), this, 2001, 0x1FC);
        const char* names[3] = {"自选股", "板块", "指标"};
        const char* items[3][3] = {{"600000 浦发银行", "000001 平安银行", "600519 贵州茅台"},
                                   {"沪深A股", "中小板", "创业板"},
                                   {"MACD", "KDJ", "RSI"}};
        for (int i = 0; i < 3; ++i) {
            m_trees[i].Create(WS_CHILD | WS_BORDER | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 10, 10), this,
                              2010 + i);
            for (const char* item : items[i])
                m_trees[i].InsertItem(item);
            m_folders.AddFolderBar(names[i], &m_trees[i], i, &m_folders);
        }
        m_folders.SetSelFolder(0);
        m_log.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                     CRect(area.left + 196, area.top, area.right, area.bottom), this, 2002);
        m_log.AddLine("已连接行情服务器 127.0.0.1\n", RGB(0, 128, 0));
        m_log.AddLine("收到公告: 系统将于今晚维护\n", RGB(0, 0, 255));
        m_log.AddLine("下载日线数据失败, 稍后重试\n", RGB(200, 0, 0));
    }

    void FillTicks()
    {
        m_ticks.SubclassDlgItem(kTickList, this);
        m_ticks.SetListType(19);
        m_ticks.InsertColumn(0, "板块", LVCFMT_LEFT, 110);
        const char* blocks[] = {"自选股", "沪深A股", "中小板", "创业板", "基金", "指数"};
        for (int i = 0; i < 6; ++i) {
            m_ticks.InsertItem(i, blocks[i], i % 3 == 0 ? 1 : 0);
            m_ticks.SetItemData(i, i);
        }
    }
    // The grid shows a window of the quote rows and columns; the bars move that window, as a
    // report table asks for the rows at its position.
    void FillGrid()
    {
        m_grid.SubclassDlgItem(kGrid, this);
        m_grid.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        CRect client;
        m_grid.GetClientRect(&client);
        for (int c = 0; c < kShownColumns; ++c)
            m_grid.InsertColumn(c, "", c < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT, client.Width() / kShownColumns);
        for (int r = 0; r < kRows; ++r) {
            std::snprintf(m_cells[r][0], sizeof(m_cells[r][0]), "6%05d", 1000 + r * 7);
            std::snprintf(m_cells[r][1], sizeof(m_cells[r][1]), "演示%02d", r + 1);
            std::snprintf(m_cells[r][2], sizeof(m_cells[r][2]), "%.2f", 8.0 + r * 0.37);
            std::snprintf(m_cells[r][3], sizeof(m_cells[r][3]), "%+.2f", (r % 9) - 4.1);
            std::snprintf(m_cells[r][4], sizeof(m_cells[r][4]), "%d", 12000 + r * 517);
            std::snprintf(m_cells[r][5], sizeof(m_cells[r][5]), "%.2f", 0.5 + r * 0.11);
            std::snprintf(m_cells[r][6], sizeof(m_cells[r][6]), "%.2f", 1.2 + r * 0.05);
        }
        m_nRowsShown = std::min(kRows, static_cast<int>(m_grid.SendMessage(LVM_GETCOUNTPERPAGE)));
        for (int r = 0; r < m_nRowsShown; ++r)
            m_grid.InsertItem(r, "");
        Refill();
    }
    void Refill()
    {
        static const char* heads[kColumns] = {"代码", "名称", "最新", "涨幅%", "成交量", "换手%", "量比"};
        for (int c = 0; c < kShownColumns; ++c) {
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT;
            column.pszText = const_cast<char*>(heads[c + m_nFirstColumn]);
            m_grid.SendMessage(LVM_SETCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
            for (int r = 0; r < m_nRowsShown; ++r)
                SetCell(r, c, m_cells[r + m_nFirstRow][c + m_nFirstColumn]);
        }
    }
    void SetCell(int row, int col, const char* text)
    {
        LVITEMA item = {};
        item.iItem = row;
        item.iSubItem = col;
        item.mask = LVIF_TEXT;
        item.pszText = const_cast<char*>(text);
        m_grid.SetItem(&item);
    }
    void PlaceBars()
    {
        m_skin.LoadBitmap(10300);
        CRect grid;
        m_grid.GetWindowRect(&grid);
        ScreenToClient(&grid);
        m_vert.Create(SBS_VERT | WS_VISIBLE, CRect(grid.right, grid.top, grid.right + 20, grid.bottom), this, kVertBar);
        CRect placed = m_vert.SetSkinBitmap(m_skin);
        m_vert.MoveWindow(&placed);
        m_horz.Create(SBS_HORZ | WS_VISIBLE, CRect(grid.left, grid.bottom, grid.right, grid.bottom + 20), this,
                      kHorzBar);
        placed = m_horz.SetSkinBitmap(m_skin);
        m_horz.MoveWindow(&placed);
        SetRange(m_vert, kRows - 1, m_nRowsShown, 0);
        SetRange(m_horz, kColumns - 1, kShownColumns, 0);
    }
    static void SetRange(CWnd& bar, int maximum, int page, int pos)
    {
        SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, maximum, static_cast<UINT>(page), pos, 0};
        bar.SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
    }
    void Scroll(CSkinScrollBarEx& bar, UINT nCode, UINT nPos, CWnd* pBar)
    {
        if (pBar == nullptr || pBar->m_hWnd != bar.m_hWnd)
            return;
        SCROLLINFO si = {sizeof(si), SIF_ALL};
        bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
        const int last = si.nMax + 1 - static_cast<int>(si.nPage);
        int pos = si.nPos;
        switch (nCode) {
        case SB_LINEUP: --pos; break;
        case SB_LINEDOWN: ++pos; break;
        case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
        case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = si.nTrackPos; break;
        default: return;
        }
        pos = pos < 0 ? 0 : (pos > last ? last : pos);
        (&bar == &m_vert ? m_nFirstRow : m_nFirstColumn) = pos;
        Refill();
        SCROLLINFO set = {sizeof(set), SIF_POS, 0, 0, 0, pos, 0};
        bar.SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&set));
    }

    static constexpr int kRows = 40, kColumns = 7, kShownColumns = 4;
    char m_cells[kRows][kColumns][16] = {};
    int m_nRowsShown = 0, m_nFirstRow = 0, m_nFirstColumn = 0;
    CVelListCtrlBase m_ticks;
    CListCtrl m_grid;
    CSkinScrollBarEx m_vert, m_horz;
    CBitmap m_skin;
    CDwrCoolOutBarCtrl m_folders;
    CTreeCtrl m_trees[3];
    CChatRichEd m_log;
    CGradientProgressBar m_gradient;
    CPercentBar m_percent;
    CColorStatic m_status;
    CText m_text;
    CAnimatedPicture m_home;
    int m_nStep = 62;
};

BEGIN_MESSAGE_MAP(CSkinDemoDialog, CVelBaseDialog)
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    CSkinDemoDialog dlg;
    return static_cast<int>(dlg.DoModal());
}
