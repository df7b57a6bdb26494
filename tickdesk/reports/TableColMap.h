// TableColMap.cfg: column captions per market or per block. Each section name is a pattern
// list; each key is a column id in decimal and its value the caption shown for that column.
#pragma once
#include <cstdint>
#include <map>
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/MarketType.h"

constexpr char kTableColMapFileName[] = "TableColMap.cfg";

class TableColMap {
public:
    // The market word as the section names write it: "%0x", its last 4 characters, upper-cased
    // (0x1201 gives "1201").
    static CString MarketPattern(MarketType word);
    // The section for a market text and an upper-cased block name, or -1. An exact market
    // section wins; else the last "120*" one; else the first "1***" one; else the first
    // section with a block pattern that matches.
    static int ChooseSection(const CStringArray& sections, const CString& market, const CString& block);
    // One comma-separated pattern list against an upper-cased block name: a pattern's text
    // occurs in the name; a leading "*" asks for it after the first character, a trailing "*"
    // for at least one character after it. A pattern without text matches nothing.
    static bool MatchesBlockPatterns(const CString& sectionName, const CString& block);
    static bool MatchesBlockPattern(CString pattern, const CString& block);

    // The captions of the request's market word or block (the block name is used as given
    // and upper-cased here; empty for none) from the file: column id -> caption. Empty when the
    // file is missing or no section matches.
    static std::map<uint16_t, CString> LoadCaptions(const char* file, MarketType word, const CString& blockName);
    // The captions of one section: keys that are column ids (1-65535 in decimal) with a value.
    static std::map<uint16_t, CString> ReadSection(const char* file, const char* section);
};
