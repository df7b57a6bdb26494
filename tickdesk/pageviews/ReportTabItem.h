// ReportTabItem: one report tab of a table window, also the data object of its page tab: a
// name, the request its grid shows, the fourth field of its line (for a block tab the block
// file whose sections become its sub-items) and the sub-items of a group tab.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/TabItem.h"

class ReportTabTable;

class ReportTabItem : public TabDropDownSource {
public:
    // Request kinds in the sub-type bits 0xF00.
    static constexpr uint32_t kKindMask = 0xF00;
    static constexpr uint32_t kKindBlock = 0x200;
    static constexpr uint32_t kKindUserBlock = 0x300;
    // The page tag of report-tab lines ("82"), the open type of their requests.
    static constexpr int32_t kReportPageTag = 0x82;
    static constexpr uint32_t kNotReportTab = 0x10000000;

    ReportTabItem() = default;
    ReportTabItem(const ReportTabItem&) = delete;
    ReportTabItem& operator=(const ReportTabItem&) = delete;

    uint32_t flags = 0;
    char name[32] = {};
    ChartOpenRequest request;
    char source[32] = {};
    ReportTabTable* owner = nullptr;
    void* grid = nullptr;  // the grid made for the tab, not owned
    std::vector<std::unique_ptr<ReportTabItem>> children;
    CString htmlPath;

    void SetName(LPCSTR lpszName);
    void SetSource(LPCSTR lpszSource);
    // A sub-item of this item, owned by it.
    ReportTabItem* AddChild(LPCSTR lpszName);

    int GetSubItemCount() const override { return static_cast<int>(children.size()); }
    CString GetBlockFileName() const override;
    // Lists the sub-items at the screen point; the chosen one is opened by the owner table.
    int ShowSubItemMenu(CPoint point) override;
    uint16_t GetMarketWord() const override { return request.stock.type; }
    // The sections of block.def in the block folder become the sub-items (block requests).
    void LoadBlockSubItems() override;
    void RefreshOwner() override;
};

// Copies text into a fixed field, cut on a character boundary and terminated.
void CopyToNameField(char* field, size_t size, LPCSTR text);
