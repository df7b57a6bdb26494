#include "tickdesk/globals/RightBarSizes.h"
#include <cstdlib>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr char kSection[] = "右小图宽度";

bool ParseGroup(const CString& name, uint16_t& group)
{
    if (name.IsEmpty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(name, &end, 10);
    if (end == nullptr || *end != '\0' || value <= 0 || value > 0xFFFF)
        return false;
    group = static_cast<uint16_t>(value);
    return true;
}

bool InRange(int32_t value) { return value >= 1 && value <= RightBarSizes::kMaxExtent; }

}  // namespace

void RightBarSizes::LoadOnce(const char* file)
{
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    CStringArray names;
    CPublicData::ReadIniSectionNames(kSection, names, file, nullptr);
    for (int i = 0; i < names.GetSize(); ++i) {
        uint16_t group = 0;
        if (!ParseGroup(names[i], group))
            continue;  // a key of zero low 16 bits, or no number
        // Exactly eight bytes: 16 letters.
        uint8_t bytes[sizeof(BarSizeRecord) + 1] = {};
        if (ReadLetterEncodedProfileString(kSection, names[i], bytes, sizeof bytes, file) !=
            2 * static_cast<int>(sizeof(BarSizeRecord)))
            continue;
        BarSizeRecord record;
        std::memcpy(&record, bytes, sizeof record);
        if (InRange(record.width) && InRange(record.height))
            m_records[group] = record;
    }
}

void RightBarSizes::Save(const char* file) const
{
    for (const auto& [group, record] : m_records) {
        CString key;
        key.Format("%d", group);
        WriteLetterEncodedProfileString(kSection, key, reinterpret_cast<const uint8_t*>(&record), sizeof record, file);
    }
}

bool RightBarSizes::Lookup(uint16_t group, CSize& size) const
{
    const auto it = m_records.find(group);
    if (it == m_records.end())
        return false;
    size = CSize(it->second.width, it->second.height);
    return true;
}

void RightBarSizes::Set(uint16_t group, CSize size)
{
    if (group == 0)
        return;
    m_records[group] = BarSizeRecord{size.cx, size.cy};
}

void RightBarSizes::Reset()
{
    m_bLoaded = false;
    m_records.clear();
}

RightBarSizes& GetRightBarSizes()
{
    static RightBarSizes sizes;
    return sizes;
}

CString GetRightBarSizesFile()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pszProfileName != nullptr && *app->m_pszProfileName != '\0')
        return app->m_pszProfileName;
    return GetFolderPath(kFolderSetting) + "PeltoStrat.ini";
}

void SaveRightBarSizes()
{
    RightBarSizes& sizes = GetRightBarSizes();
    if (sizes.IsLoaded())
        sizes.Save(GetRightBarSizesFile());
}
