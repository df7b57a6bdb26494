#include "tickdesk/reports/TableColMap.h"
#include <windows.h>
#include <cstdlib>
#include "shared/market/WriteReadStandardConfig.h"

namespace {
int FirstCharLength(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    return ::IsDBCSLeadByteEx(936, static_cast<BYTE>(text[0])) && text.GetLength() > 1 ? 2 : 1;
}

// A column id written in decimal, nothing else in the key.
bool ParseColumnId(const CString& key, uint16_t* id)
{
    CString text = key;
    text.Trim();
    if (text.IsEmpty() || text.GetLength() > 5)
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    const long value = std::strtol(text, nullptr, 10);
    if (value <= 0 || value > 0xFFFF)
        return false;
    *id = static_cast<uint16_t>(value);
    return true;
}
}  // namespace

CString TableColMap::MarketPattern(MarketType word)
{
    CString text;
    text.Format("%0x", static_cast<unsigned>(word));
    if (text.GetLength() > 4)
        text = text.Right(4);
    text.MakeUpper();
    return text;
}

bool TableColMap::MatchesBlockPattern(CString pattern, const CString& block)
{
    pattern.Trim();
    const bool leading = !pattern.IsEmpty() && pattern[0] == '*';
    const bool trailing = pattern.GetLength() > 1 && pattern[pattern.GetLength() - 1] == '*';
    CString text = pattern;
    text.Trim('*');
    if (text.IsEmpty() || block.IsEmpty())
        return false;
    const int after = FirstCharLength(block);
    for (int at = block.Find(text); at >= 0; at = block.Find(text, at + 1)) {
        if (leading && at < after)
            continue;
        if (trailing && at + text.GetLength() >= block.GetLength())
            continue;
        return true;
    }
    return false;
}

bool TableColMap::MatchesBlockPatterns(const CString& sectionName, const CString& block)
{
    int start = 0;
    for (;;) {
        const int comma = sectionName.Find(',', start);
        const CString pattern = comma < 0 ? sectionName.Mid(start) : sectionName.Mid(start, comma - start);
        if (MatchesBlockPattern(pattern, block))
            return true;
        if (comma < 0)
            return false;
        start = comma + 1;
    }
}

int TableColMap::ChooseSection(const CStringArray& sections, const CString& market, const CString& block)
{
    int chosen = -1;
    if (market.GetLength() > 3) {
        const CString category = market.Left(3) + "*";
        const CString group = market.Left(1) + "***";
        for (int i = 0; i < sections.GetSize(); ++i) {
            const CString& name = sections[i];
            if (name.Find(market) >= 0)
                return i;
            if (name.Find(category) >= 0)
                chosen = i;
            else if (name.Find(group) >= 0 && chosen < 0)
                chosen = i;
        }
    }
    if (chosen >= 0 || block.IsEmpty())
        return chosen;
    for (int i = 0; i < sections.GetSize(); ++i)
        if (MatchesBlockPatterns(sections[i], block))
            return i;
    return -1;
}

std::map<uint16_t, CString> TableColMap::ReadSection(const char* file, const char* section)
{
    std::map<uint16_t, CString> captions;
    CStringArray keys;
    if (!ReadProfileKeys(section, keys, file))
        return captions;
    for (int i = 0; i < keys.GetSize(); ++i) {
        uint16_t id = 0;
        if (!ParseColumnId(keys[i], &id))
            continue;
        const CString value = ReadProfileValue(section, keys[i], "", file);
        if (!value.IsEmpty())
            captions[id] = value;
    }
    return captions;
}

std::map<uint16_t, CString> TableColMap::LoadCaptions(const char* file, MarketType word, const CString& blockName)
{
    CString block = blockName;
    const CString market = MarketPattern(word);
    if (block.IsEmpty() && market.IsEmpty())
        return {};
    CStringArray sections;
    if (!ReadProfileKeys(nullptr, sections, file) || sections.GetSize() == 0)
        return {};
    block.MakeUpper();
    const int chosen = ChooseSection(sections, market, block);
    if (chosen < 0)
        return {};
    return ReadSection(file, sections[chosen]);
}
