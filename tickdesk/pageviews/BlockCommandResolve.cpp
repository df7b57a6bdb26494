#include "tickdesk/pageviews/BlockCommandResolve.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ReportTabFiles.h"
#include "tickdesk/pageviews/SplitText.h"

namespace {

constexpr UINT kFirstUserBlock = 26237;
constexpr UINT kFirstSystemBlock = 26265;
constexpr char kSelfBlockKey[] = "自选板块";

// The value of the key in the page's report-tab section; empty when it has none.
CString ReportTabValue(const CString& section, const CString& key)
{
    CStringArray names, values;
    ReadReportTabSection(section, names, values);
    for (INT_PTR i = 0; i < names.GetSize() && i < values.GetSize(); ++i)
        if (names[i] == key)
            return values[i];
    return CString();
}

bool IsHexDigits(const CString& text)
{
    if (text.IsEmpty() || text.GetLength() > 4)
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

}  // namespace

void SetRequestBlockName(ChartOpenRequest& request, const CString& name)
{
    std::memset(request.name, 0, sizeof request.name);
    const char* text = name;
    int length = 0;
    while (length < name.GetLength()) {
        const int step = CString::IsLeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1;
        if (length + step > static_cast<int>(sizeof request.name) || length + step > name.GetLength())
            break;
        length += step;
    }
    std::memcpy(request.name, text, static_cast<size_t>(length));
}

bool ApplyReportTabMarket(ChartOpenRequest& request, const CString& value)
{
    std::vector<CString> fields;
    for (const CString& piece : SplitText(value, ';'))
        if (!piece.IsEmpty())
            fields.push_back(piece);
    if (fields.size() < 3)
        return false;
    CString third = fields[2];
    third.Trim();
    if (SplitText(third, ',').size() != 1 || !IsHexDigits(third))
        return false;
    request.stock.type = static_cast<uint16_t>(std::strtoul(third, nullptr, 16));
    return true;
}

void ResolveBlockCommand(ChartOpenRequest* pRequest, UINT nCommand, int nMode, const CString& blockFile)
{
    if (pRequest == nullptr || (nMode != kBlockKindUser && nMode != kBlockKindSystem))
        return;
    const CString section = GetReportTabKey(pRequest, GetActivePageFrame());
    CString value;
    if (nMode == kBlockKindUser) {
        CStringArray names;
        GetPublicData()->GetBlockNames(kBlockKindUser, &names, nullptr, nullptr);
        const INT_PTR index = static_cast<INT_PTR>(nCommand) - kFirstUserBlock;
        if (nCommand < kFirstUserBlock || index >= names.GetSize())
            return;
        SetRequestBlockName(*pRequest, names[index]);
        value = ReportTabValue(section, names[index]);
        if (value.IsEmpty())
            value = ReportTabValue(section, kSelfBlockKey);
    } else {
        if (nCommand < kFirstSystemBlock || nCommand > kLastSystemBlockCommand)
            return;
        const CString file = GetFolderPath(kFolderBlock) + (blockFile.IsEmpty() ? CString("block.def") : blockFile);
        CStringArray sections;
        ReadProfileKeys(nullptr, sections, file);
        UINT id = kFirstSystemBlock;
        bool found = false;
        for (INT_PTR s = 0; s < sections.GetSize() && !found; ++s) {
            if (sections[s] == kUserBlockDefSection)
                continue;
            CStringArray keys;
            ReadProfileKeys(sections[s], keys, file);
            const INT_PTR at = static_cast<INT_PTR>(nCommand) - id;
            if (at < keys.GetSize()) {
                SetRequestBlockName(*pRequest, keys[at]);
                value = ReportTabValue(section, keys[at]);
                if (value.IsEmpty())
                    value = ReportTabValue(section, sections[s]);
                found = true;
            }
            id += static_cast<UINT>(keys.GetSize());
        }
        if (!found)
            return;
    }
    if (!value.IsEmpty())
        ApplyReportTabMarket(*pRequest, value);
}
