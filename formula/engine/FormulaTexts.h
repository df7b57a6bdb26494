// Fixed texts of the formula library: kind and tree names, group names, function-category names,
// font names and the character classes of formula text normalisation.
#pragma once

// Names of the four formula kinds and of their formula trees.
inline constexpr char kKindNameIndicator[] = "技术指标";
inline constexpr char kKindNameScreening[] = "条件选股";
inline constexpr char kKindNameTradingSystem[] = "交易系统";
inline constexpr char kKindNameColourKLine[] = "五彩Ｋ线";
inline constexpr char kRecycleBinTreeName[] = "回收站";
inline constexpr char kCombinationTreeName[] = "组合条件";
inline constexpr char kCurrentSelectionLabel[] = "当前<基本面/行情>选股";
// Offered for a formula's first output line; choosing it stores an empty line name.
inline constexpr char kFirstLineLabel[] = "第1条指标线";
inline constexpr char kFormulaGroupName[] = "公式组";
inline constexpr char kGroupAll[] = "所有";
inline constexpr char kGroupCommon[] = "常用";
inline constexpr char kGroupOwn[] = "自编";
inline constexpr char kGroupOther[] = "其它";

inline constexpr char kFontTahoma[] = "Tahoma";
inline constexpr char kFontMsSansSerif[] = "MS Sans Serif";
inline constexpr char kFontArial[] = "Arial";
// Prefix of the parameter names the parameter wizard shows.
inline constexpr char kParamNamePrefix[] = "Param#";

// Character classes of formula text normalisation (double-byte characters).
inline constexpr char kFullWidthPunctuation[] = "！＠＃＄％＾＆＊（）｜｛｝：；＇＂“”＜＞《》〈〉，．。／？－＋＝";
inline constexpr char kFullWidthOperators[] = "（，＆｜！－＝＜＞《》〈〉";
// In digit order: a digit's value is its position; the two dots follow.
inline constexpr char kFullWidthDigits[] = "０１２３４５６７８９．。";
inline constexpr char kFullWidthLetters[] = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
// ASCII counterparts of the punctuation.
inline constexpr char kAsciiPunctuation[] = "~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./ ";

// Headings of the function list, by the category number of a function id.
inline constexpr int kFunctionCategoryCount = 12;
// The editor lists categories 0 to 10; 11 (drawing) exists but is not listed.
inline constexpr int kEditorCategoryCount = 11;
extern const char* const g_functionCategoryNames[kFunctionCategoryCount];
// The name of a category; empty outside the array.
const char* GetFunctionCategoryName(int category);
