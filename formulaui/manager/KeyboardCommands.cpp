// The keyboard wizard's command table: the lines of KeyShortCut.ini for the current page style,
// else the built-in shortcuts.
#include <climits>
#include "formulaui/manager/KeyboardListBox.h"
#include "formula/engine/TextUtilities.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

struct BuiltInCommand {
    const char* code;
    const char* name;
};

constexpr BuiltInCommand kBuiltInCommands[] = {
    {"1", "上Ａ报价"}, {"2", "上Ｂ报价"}, {"3", "深Ａ报价"}, {"4", "深Ｂ报价"}, {"5", "上债报价"},
    {"6", "深债报价"}, {"7", "ＬＯＦ报价"}, {"9", "中小盘报价"}, {"01", "热键F1 成交明细"}, {"02", "热键F2 分价表"},
    {"03", "热键F3 上证领先指数"}, {"04", "热键F4 深证领先指数"}, {"05", "热键F5"}, {"06", "热键F6 自选板块"},
    {"07", "热键F7 周期逆切换"}, {"08", "热键F8 周期切换"}, {"09", "热键Ctrl+X 画线工具"}, {"10", "热键F10 个股资讯"},
    {"15", "个股公告信息"}, {"31", "板块排名"}, {"60", "Ａ股涨幅"}, {"80", "Ａ股综和"}, {"61", "上Ａ涨幅"},
    {"62", "上Ｂ涨幅"}, {"63", "深Ａ涨幅"}, {"64", "深Ｂ涨幅"}, {"65", "上债涨幅"}, {"66", "深债涨幅"},
    {"67", "上金涨幅"}, {"68", "深金涨幅"}, {"69", "中小盘涨幅"}, {"71", "上证信息"}, {"72", "深证信息"},
    {"73", "券商信息1"}, {"74", "券商信息2"}, {"75", "财经信息"}, {"76", "紧急公告"}, {"81", "上Ａ综和"},
    {"82", "上Ｂ综和"}, {"83", "深Ａ综和"}, {"84", "深Ｂ综和"}, {"85", "上债综和"}, {"86", "深债综和"},
    {"89", "中小盘综和"},
};

struct RankingGroup {
    char digit;
    const char* name;
};
constexpr RankingGroup kRankingGroups[] = {{'0', "Ａ股"}, {'1', "上Ａ"}, {'2', "上Ｂ"}, {'3', "深Ａ"},
                                           {'4', "深Ｂ"}, {'5', "上债"}, {'6', "深债"}, {'9', "中小盘"}};
constexpr BuiltInCommand kRankingPeriods[] = {{"01", "一"}, {"02", "二"}, {"03", "三"}, {"04", "四"},
                                              {"05", "五"}, {"10", "十"}, {"15", "十五"}};

// A decimal number as the ini holds it: blanks first, digits up to the first other character,
// no digits or a value beyond 32 bits give 0.
int64_t ReadDecimal(const CString& text)
{
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT32_MAX)
            return 0;
    }
    return value;
}

CString Normalised(const CString& text)
{
    CString out = text;
    out.Trim();
    out.MakeUpper();
    return out;
}

int ReadKeyboardNumber(const CString& text) { return static_cast<int>(ReadDecimal(text)); }

}  // namespace

void CKeyboardListBox::ClearCommands()
{
    for (KeyboardCommandEntry* entry : m_commands)
        delete entry;
    m_commands.clear();
}

void CKeyboardListBox::LoadCommandTable()
{
    StopSearch();
    ClearCommands();
    const CString settings = GetFolderPath(kFolderSetting);
    CString style;
    ReadProfileString("页面风格", "当前风格", style, settings + "windowstyle.ini");
    const CString file = settings + "KeyShortCut.ini";
    CStringArray keys;
    if (!style.IsEmpty())
        ReadProfileKeys(style, keys, file);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString value;
        if (ReadProfileString(style, keys[i], value, file) != 1 || value.IsEmpty())
            continue;
        CStringArray pieces;
        SplitTokens(value, ";", pieces);
        if (pieces.GetSize() < 4)
            continue;
        auto* entry = new KeyboardCommandEntry;
        entry->code = keys[i];
        entry->name = pieces[0];
        entry->block = new KeyboardCommandBlock;
        entry->block->first = ReadKeyboardNumber(pieces[1]);
        entry->block->second = ReadKeyboardNumber(pieces[2]);
        const int third = ReadKeyboardNumber(pieces[3]);
        entry->block->third = static_cast<int16_t>(third <= INT16_MAX ? third : 0);
        m_commands.push_back(entry);
    }
    if (m_commands.empty())
        AddBuiltInCommands();
}

void CKeyboardListBox::AddBuiltInCommands()
{
    for (const BuiltInCommand& command : kBuiltInCommands)
        AddOrRemoveCommand(command.code, command.name, false);
    for (const RankingGroup& group : kRankingGroups)
        for (const BuiltInCommand& period : kRankingPeriods) {
            CString code = "8";
            code += group.digit;
            code += period.code;
            AddOrRemoveCommand(code, CString(group.name) + "综和" + period.name + "分钟", false);
        }
}

int CKeyboardListBox::FindCommand(const CString& code, const CString& name) const
{
    for (size_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i]->code.CompareNoCase(code) == 0 && m_commands[i]->name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

void CKeyboardListBox::AddOrRemoveCommand(const CString& code, const CString& name, bool remove)
{
    const CString upperCode = Normalised(code);
    const CString upperName = Normalised(name);
    const int found = FindCommand(upperCode, upperName);
    if (remove) {
        if (found >= 0) {
            StopSearch();
            delete m_commands[static_cast<size_t>(found)];
            m_commands.erase(m_commands.begin() + found);
        }
        return;
    }
    if (found >= 0)
        return;
    StopSearch();
    auto* entry = new KeyboardCommandEntry;
    entry->code = upperCode;
    entry->name = upperName;
    m_commands.push_back(entry);
}

const KeyboardCommandEntry* CKeyboardListBox::GetCommand(int index) const
{
    return index >= 0 && index < GetCommandCount() ? m_commands[static_cast<size_t>(index)] : nullptr;
}
