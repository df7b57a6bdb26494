#include "tickdesk/pageviews/MainMenuLevels.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/DrawList.h"

namespace {

std::vector<CString> SplitTokens(const CString& text, char separator)
{
    std::vector<CString> tokens;
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        if (at < 0) {
            tokens.push_back(text.Mid(start));
            return tokens;
        }
        tokens.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

void AppendLevel(HMENU parent, LPCSTR text, HMENU level)
{
    ::AppendMenuA(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(level), text);
}

HMENU NewLevel(LPCSTR header)
{
    HMENU level = ::CreatePopupMenu();
    ::AppendMenuA(level, MF_STRING, 0, header);
    return level;
}

void AppendEntries(HMENU level, const char* const* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        ::AppendMenuA(level, MF_STRING, 1, entries[i]);
}

// A level of action entries under the top level.
template <size_t N>
void AppendActionLevel(HMENU top, LPCSTR text, LPCSTR header, const char* const (&entries)[N])
{
    HMENU level = NewLevel(header);
    AppendEntries(level, entries, N);
    AppendLevel(top, text, level);
}

}  // namespace

MenuLevelHeader ParseMenuLevelHeader(LPCSTR text)
{
    MenuLevelHeader header;
    const std::vector<CString> tokens = SplitTokens(CString(text != nullptr ? text : ""), ';');
    header.columns = std::atoi(tokens[0]);
    if (header.columns < 1)
        header.columns = 1;
    header.rows = tokens.size() > 1 ? std::atoi(tokens[1]) : -1;
    if (tokens.size() > 2) {
        CString flags = tokens[2];
        flags.MakeUpper();
        for (const char* keyword : {"CUR", "INV", "CDF", "MUL", "COL", "CEN", "VCE", "RHF"})
            if (flags.Find(keyword) >= 0)
                header.flags |= ListFlagOfKeyword(keyword);
    }
    header.title = tokens.size() > 3 ? tokens[3] : CString("   ");
    return header;
}

MenuEntryText SplitMenuEntryText(LPCSTR text)
{
    MenuEntryText entry;
    const CString whole(text != nullptr ? text : "");
    const int at = whole.ReverseFind('?');
    if (at < 0) {
        entry.display = whole;
        return entry;
    }
    entry.display = whole.Left(at);
    entry.action = whole.Mid(at + 1);
    return entry;
}

bool ParseMenuAction(LPCSTR text, MenuAction* action)
{
    int type = 0;
    int parameter = 0;
    const int read = text != nullptr ? std::sscanf(text, "%d;%d", &type, &parameter) : 0;
    if (read < 1)
        return false;
    action->type = type;
    action->parameter = read > 1 ? parameter : 0;
    return true;
}

HMENU BuildKeyboardMenu()
{
    HMENU top = NewLevel("1;-1;curcenvcerhf;睿投盈典行情分析系统");

    HMENU market = NewLevel("2;10;curcenrhf;大盘分析");
    static const char* const kMarketTexts[19] = {
        "上证领先", "上证走势", "上证多空", "上证量比", "上证买卖力道", "上证技术",
        "上证A股", "上证B股", "上证国债", "深证领先", "深证走势", "深证多空",
        "深证量比", "深证买卖力道", "深证技术", "深证A股", "深证B股", "深证成指", "中小板指"};
    for (int i = 0; i < 19; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%02d．%s", i + 1, kMarketTexts[i]);
        ::AppendMenuA(market, MF_STRING, 28465 + i, text);
    }
    AppendLevel(top, "１．大盘分析", market);

    static const char* const kQuotes[] = {"１．自选股?114;768", "２．分类股?114;256", "３．板块股?114;512"};
    AppendActionLevel(top, "２．报价分析", "1;-1;curcenvcerhf;报价分析", kQuotes);

    static const char* const kNow[] = {"１．分时走势?96;48", "２．买卖力道?96;49", "３．量比指标?96;50"};
    AppendActionLevel(top, "３．即时分析", "1;-1;curcenvcerhf;即时分析", kNow);

    static const char* const kTech[] = {"１．日线?36;1", "２．周线?36;2", "３．月线?36;3", "４．5分钟?36;4",
                                        "５．15分钟?36;5", "６．30分钟?36;6", "７．60分钟?36;7"};
    AppendActionLevel(top, "４．技术分析", "1;-1;curcenvcerhf;技术分析", kTech);

    static const char* const kMulti[] = {"１．自选股?256;768", "２．分类股?256;256", "３．板块股?256;512"};
    AppendActionLevel(top, "５．多股同列", "1;-1;curcenvcerhf;多股同列", kMulti);

    static const char* const kSpecial[] = {"１．涨幅排名?272;64", "２．跌幅排名?272;65", "３．振幅排名?272;66",
                                           "４．量比排名?272;67", "５．委比排名?272;72", "６．成交额排名?272;73",
                                           "７．综合排名?272;74"};
    AppendActionLevel(top, "６．特别报道", "1;-1;curcenvcerhf;特别报道", kSpecial);

    static const char* const kNotices[] = {"１．最新提示?80;97", "２．公司概况?80;98", "３．财务分析?80;99",
                                           "４．股本结构?80;100", "５．股东研究?80;101", "６．公告信息?80;102"};
    AppendActionLevel(top, "７．公告信息", "1;-1;curcenvcerhf;公告信息", kNotices);

    ::AppendMenuA(top, MF_STRING, kCmdExitProgram, "８．退出系统");
    return top;
}

HMENU MenuLevelAtPath(HMENU top, const std::vector<int32_t>& path)
{
    HMENU level = top;
    for (int32_t position : path) {
        if (level == nullptr)
            return nullptr;
        level = ::GetSubMenu(level, position);
    }
    return level;
}

CString MenuItemText(HMENU menu, int position)
{
    char text[512] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return CString(text);
}

std::vector<CString> MenuLevelEntries(HMENU level)
{
    std::vector<CString> entries;
    const int count = level != nullptr ? ::GetMenuItemCount(level) : 0;
    for (int i = 1; i < count; ++i)
        entries.push_back(SplitMenuEntryText(MenuItemText(level, i)).display);
    return entries;
}
