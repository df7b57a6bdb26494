// Information key texts and the local folders of information sources: a key text is four
// fields joined with ";" (key pattern, section, key, ini file name).
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

// Splits the key text at ";" into its trimmed fields; the ini file name is "infopath.ini"
// when the text has fewer than four fields.
void ReadInfoPath(const char* text, CString& pattern, CString& section, CString& key, CString& iniFile);
// The display name of the information source of a market ("上证", "深证债券", "外汇", ...);
// provider decides the finer names of the Shanghai and Shenzhen categories.
CString GetInfoSourceName(MarketType word, const CString& provider);
// The local folder of a security's information of a source: information data folder +
// section + "\" + key + "\" (created), the key being the pattern formatted with the source
// name when empty, the section the current provider when empty. Section and key come from
// requests: each must stay one plain folder name after its invalid characters are replaced,
// else 0. 0 also when the section or key stays empty.
int GetStockInfoFolder(const StockKey* stock, const CString& pattern, const CString& section, const CString& key,
                       CString& folder);
// The information data folder followed by the sub-folder (a plain name) and a backslash,
// created when missing; empty when the name is not plain or the folder cannot be made.
CString GetFavoritesFolder(const char* subFolder);
// The information key text: the four fields joined with ";", an empty field written as one
// blank (ReadInfoPath trims it back to empty).
CString JoinInfoFields(const char* pattern, const char* section, const char* key, const char* iniFile);
// The pattern lower-cased whole, "$jys" replaced by the market's exchange word ("shase",
// "sznse", "future", "exchange" or empty) and "$code" by the trimmed code; without a stock
// the pattern unchanged.
CString SubstituteUrlVariables(const char* pattern, const StockKey* stock);
// The text with its first "%s" replaced by value, every other "%" kept: the one-argument
// format of a pattern that came from a file, which is never a format string.
CString ReplaceFirstFormatField(const CString& text, const CString& value);
// The information data folder followed by "UsrDefInfo\" / "Search\", created when missing.
CString GetUserDefInfoFolder();
CString GetInfoSearchFolder();
// 1 for the menu texts that begin with "添加主菜单", "添加资料子菜单", "_系统信息_" or "$$$$$$".
int IsSpecialInfoMenuItem(const char* text);
