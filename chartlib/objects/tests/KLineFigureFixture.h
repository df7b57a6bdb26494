// A K-line figure with a host window that records what the figure hands it (menus, chart
// commands, key records), a pane and data set with marks, and a series whose answers the
// tests set.
#pragma once
#include <windows.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "FigureFakes.h"
#include "MemoryDC.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/InProcessMessage.h"

// The last menu shown: ids, texts, checks and the default item.
struct ShownMenu {
    // Filled together, one entry per menu position, so ids[i] belongs to texts[i]. A separator
    // gives id 0 and a submenu gives the UINT value of -1.
    std::vector<UINT> ids;
    std::vector<std::string> texts;
    std::vector<UINT> checked;
    UINT defaultId = 0;
    bool Has(UINT id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    bool IsChecked(UINT id) const { return std::find(checked.begin(), checked.end(), id) != checked.end(); }
};

// A copy of one key record, taken while its message is handled, so a test need not read through
// the sender's pointer later. When inProcess is false, the fields after it keep their zeros.
struct KeyRecordSeen {
    WPARAM which = 0;
    bool inProcess = false;
    uint8_t kind = 0;
    float value = 0, index = 0;
    uint8_t item[13] = {};
};

// A window whose key-downs and right-button-ups are recorded; a record is read only when the
// register says it came from this process, as the pane does.
class RecordingHost : public CountingHost {
public:
    // Messages sent during window creation reach Proc before the user data is set, so Proc must
    // accept a null self. A second host registers the same class name again; that call fails, its
    // result is ignored and the first registration serves.
    RecordingHost()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &RecordingHost::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "KLineRecordingHost";
        ::RegisterClassA(&wc);
        window = ::CreateWindowExA(0, "KLineRecordingHost", "", WS_POPUP, 0, 0, 300, 200, NULL, NULL,
                                   wc.hInstance, nullptr);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The window goes first, while the vectors that Proc writes to still exist.
    ~RecordingHost() override { ::DestroyWindow(window); }
    HWND GetHostWindow() const override { return window; }
    // Copies the menu instead of opening it, so no test waits for a click.
    int ShowPopupMenu(HMENU menu, int, int, HWND, UINT, int, int) override
    {
        ShownMenu m;
        const int n = ::GetMenuItemCount(menu);
        for (int i = 0; i < n; ++i) {
            char text[128] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            const UINT id = ::GetMenuItemID(menu, i);
            m.ids.push_back(id);
            m.texts.push_back(text);
            if ((::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0)
                m.checked.push_back(id);
        }
        m.defaultId = ::GetMenuDefaultItem(menu, FALSE, 0);
        menus.push_back(m);
        return 1;
    }
    int ChartCommand(int command, LPARAM param) override
    {
        commands.push_back({command, param});
        return 7;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<RecordingHost*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        // Virtual-key codes stay below 256, so 1024 and 1025 cannot be real keys.
        if (self != nullptr && msg == WM_KEYDOWN && (wp == 1024 || wp == 1025)) {
            KeyRecordSeen seen;
            seen.which = wp;
            seen.inProcess = AfxCameFromThisProcess(hwnd, msg, wp, lp);
            if (seen.inProcess) {
                const auto* record = reinterpret_cast<const FigureSelection*>(lp);
                seen.kind = record->kind;
                seen.value = record->value;
                seen.index = record->index;
                if (record->item != nullptr)
                    std::memcpy(seen.item, record->item, 13);
            }
            self->keys.push_back(seen);
            return 0;
        }
        // The message still goes on to DefWindowProcA, which answers a right-button-up with
        // WM_CONTEXTMENU.
        if (self != nullptr && msg == WM_RBUTTONUP)
            self->rightUps.push_back(wp);
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    }
    HWND window = NULL;
    std::vector<ShownMenu> menus;
    std::vector<std::pair<int, LPARAM>> commands;
    std::vector<KeyRecordSeen> keys;
    std::vector<WPARAM> rightUps;
};

// Pane whose answers come from public fields that a test sets. The memo getters do not check the
// index, so it must lie between 0 and GetMemoCount() - 1.
class MarkPane : public FakePane {
public:
    RECT GetPeriodLabelRect() const override { return label; }
    uint8_t GetInvertedRate() const override { return inverted; }
    int GetMemoCount() const override { return static_cast<int>(memos.size()); }
    CString GetMemoEntry(int i) const override { return memos[static_cast<size_t>(i)].second.c_str(); }
    uint32_t GetMemoDate(int i) const override { return memos[static_cast<size_t>(i)].first; }
    // Plain integer arithmetic, no calendar: 20100131 gives 20100132. With boundaryEvery off the
    // answer is 0 for every date.
    uint32_t GetNextPeriodBoundary(uint32_t date) const override { return boundaryEvery ? date + 1 : 0; }
    // Only notes the pointer; the figure stays alive with its owner after the request.
    void DeleteFigure(CDrawTechKLine* figure) override { deleted.push_back(figure); }
    RECT GetCostPageRect() const override { return costPage; }
    RECT label{};
    uint8_t inverted = 0;
    bool boundaryEvery = true;
    RECT costPage{};
    std::vector<std::pair<uint32_t, std::string>> memos;
    std::vector<CDrawTechKLine*> deleted;
};

class MarkDataSet : public FakeDataSet {
public:
    FigureHostPane* GetHostPane() const override { return const_cast<MarkPane*>(&markPane); }
    std::vector<BarMarkItem> GetMarkItems(uint32_t attachment) const override
    {
        // Looks up with find because operator[] would insert and cannot be used in a const method;
        // an unknown attachment gives an empty list.
        auto it = items.find(attachment);
        return it != items.end() ? it->second : std::vector<BarMarkItem>{};
    }
    StockKey GetStockKey() const override { return key; }
    MarkPane markPane;
    std::map<uint32_t, std::vector<BarMarkItem>> items;
    StockKey key{};
};

// A series with settable answers; Draw draws the price bars when it is a bar series.
class ScriptedSeries : public FakeSeries {
public:
    using FakeSeries::FakeSeries;
    int GetLineKindCommand() const override { return lineKind; }
    int OnClick(POINT, int, int, int) override
    {
        ++clicks;
        return clickAnswer;
    }
    int OnSeriesCommand(UINT id, LPARAM) override
    {
        commands.push_back(id);
        return 1;
    }
    void CopyIntervalData(int first, int end) override { copied = {first, end}; }
    bool HasFormulaFlag(uint32_t flag) const override { return (formulaFlags & flag) != 0; }
    void Draw(CDC* dc, int first, int count) override
    {
        // Throws before anything is recorded, so a failed pass leaves drawn unchanged.
        if (throwOnDraw)
            throw std::runtime_error("draw failed");
        // DrawPriceBars gets an end index: first 10 and count 5 pass 10 and 15, while drawn keeps
        // 10 and 5. The copied field, of the same Range type, holds first and end.
        if (barSeries && drawBars)
            figure->DrawPriceBars(dc, first, first + count, 0);
        drawn.push_back({first, count});
    }
    // Writes the colour even when it answers false, so the caller has to go by the result.
    bool GetLineColour(COLORREF* c) const override
    {
        *c = lineColour;
        return hasLineColour;
    }
    int GetLineAt(POINT, int, int, int, int) const override { return lineAt; }
    int GetClickAction(POINT) const override { return action; }
    CString GetClickFile(POINT) const override { return file.c_str(); }
    int GetLineCount() const override { return static_cast<int>(lines.size()); }
    CString GetLineName(int i) const override { return lines[static_cast<size_t>(i)].c_str(); }
    // A bar without an entry for the line answers false and leaves *v untouched, which lets a test
    // make gaps in a line.
    bool GetLineValue(int line, int bar, double* v) const override
    {
        auto it = values.find({line, bar});
        if (it == values.end())
            return false;
        *v = it->second;
        return true;
    }
    CString GetFormulaText() const override { return formulaText.c_str(); }
    double GetCirculatingShares() const override { return shares; }
    CString GetLastScreeningName() const override { return "放量突破"; }

    bool throwOnDraw = false, drawBars = true;
    int lineKind = 0, clickAnswer = -1, clicks = 0, lineAt = -1, action = -1;
    uint32_t formulaFlags = 0;
    std::vector<UINT> commands;
    Range copied{-1, -1};
    std::vector<Range> drawn;
    bool hasLineColour = false;
    COLORREF lineColour = 0;
    std::string file, formulaText;
    std::vector<std::string> lines;
    std::map<std::pair<int, int>, double> values;
    double shares = 0;
};

// Saves and restores the style word and the four bar colours of the display settings.
class DisplayGuard {
public:
    DisplayGuard()
    {
        // A function static, so the defaults load once per process; later guards save whatever the
        // settings hold at that moment.
        static const bool loaded = GetPublicData()->LoadDefaults() != 0;
        (void)loaded;
        // The mask -1 has every bit set and so asks for the whole word.
        m_flags = GetPublicData()->TestStyleFlags(-1);
        for (int16_t id = 41; id <= 44; ++id)
            if (ColorItem* item = GetPublicData()->GetColorMember(id))
                m_colours[id] = item->color;
    }
    ~DisplayGuard()
    {
        GetPublicData()->SetStyleFlags(m_flags);
        for (auto& [id, c] : m_colours)
            if (ColorItem* item = GetPublicData()->GetColorMember(id))
                item->color = c;
    }
    static void SetOptions(int32_t flags) { GetPublicData()->SetStyleFlags(flags); }

private:
    int32_t m_flags = 0;
    std::map<int16_t, COLORREF> m_colours;
};

// 1280 x 720, plot (50, 14) to (1220, 700), bars from 2010-01-01.
struct FigureRig {
    // Members are destroyed in reverse order: the figure goes before the host and data set it was
    // given, and the guard restores the settings last.
    DisplayGuard display;
    FakeServices services;
    MarkDataSet data;
    RecordingHost host;
    std::unique_ptr<CDrawTechKLine> figure;
    // Plain pointer to the series handed over in ReplaceSeries; the rig itself never deletes it.
    ScriptedSeries* series = nullptr;

    explicit FigureRig(int count = 300, int zoom = 6, bool analysis = false)
    {
        // The guard member has saved the settings by now, so clearing the options here is undone
        // when the rig goes.
        DisplayGuard::SetOptions(0);
        // Left, top, right and bottom margins: 1280 - 60 = 1220 and 720 - 20 = 700 give the plot's
        // far corner.
        services.margins = RECT{50, 14, 60, 20};
        data.MakeDayBars(count);
        data.markPane.mode = analysis ? 1 : 0;
        figure = std::make_unique<CDrawTechKLine>(CRect(0, 0, 1280, 720), &host, "KLINE", zoom, nullptr, nullptr);
        figure->dataSet = &data;
        series = new ScriptedSeries(figure.get());
        series->name = "KLINE";
        figure->ReplaceSeries(series, &host);
        figure->SetZoom(zoom, &host, nullptr, -1);
        Deliver();
    }
    // Reads count and bars from the data set at call time, so a test that changes the bars calls
    // it again to hand them over.
    void Deliver()
    {
        BarDelivery d;
        d.answerType = 0x0402;
        d.count = data.GetBarCount();
        d.bars = data.GetBars();
        figure->SetBarData(d, &host, 0);
    }
    int SlotX(int bar) const { return static_cast<int>(figure->GetBarXByIndex(bar)); }
};
