// The fixed texts that several windows of the program share, in their GBK bytes. Texts that
// the formula engine or the display settings define are theirs, named here as the program's
// readers know them (the same bytes, not copies).
#pragma once
#include <cstdint>
#include "chartlib/settings/NoValueText.h"
#include "formula/engine/FormulaTexts.h"

// Service-grade tables.
inline constexpr const char* GradeIndexTypeNames[2] = {"日均资产", "日均交易量"};
inline constexpr const char* FeePeriodNames[4] = {"一月", "季度", "半年", "一年"};
inline constexpr const char* GradeTableHeadings[3] = {"指标类型", "最小值", "最大值"};
// A grade's index type 1 or 2 names its index; any other type an empty text.
const char* GetGradeIndexTypeName(int indexType);
// The period's name for period numbers 0 to 3, else an empty text.
const char* GetFeePeriodName(int period);

// Grade application prompts. "%%s", "%%s1", "%%s2", "%%s3" are literal placeholders (two
// percent signs each) that the steps replace with text; they are not format directives.
inline constexpr char ApplyModePrompt[] = "您选择的申请方式是：%%s";
inline constexpr char ApplyGradePrompt[] = "您选择的申请等级是：%%s1";
inline constexpr char ApplyGradeFeePrompt[] = "您选择的申请等级是：%%s1，缴费时间是%%s2，缴费金额为：%%s3";

// Star texts of the information levels 1 to 5: n stars and 10 - 2n blanks, 10 bytes each.
inline constexpr const char* StarLevelTexts[5] = {
    "★        ", "★★      ", "★★★    ", "★★★★  ", "★★★★★",
};
inline constexpr int kStarLevelTextBytes = 10;
// The level value of an information item: level 1 is bit 23, level 5 bit 27.
uint32_t GetStarLevelValue(int level);
// The star text of a level value (one of the five bits), or null.
const char* FindStarLevelText(uint32_t levelValue);

// The tab record of the information command dialog's "add account" tab.
struct TabRecord {
    int16_t id;
    const char* caption;
    const char* text;
};
inline constexpr TabRecord AddAccountTab = {320, "添加账户", "10045"};

// Title of the formula library's indicator chooser, opened by the indicator-combination page.
inline constexpr char IndicatorChooserTitle[] = "请选择显示指标...";

// The five market kinds by index.
inline constexpr const char* MarketKindNames[5] = {"股票", "港股", "期货", "外盘", "外汇"};
// The kind whose name the text is, compared without regard to case; -1 for none.
int FindMarketKind(const char* text);

// Face names of the interface fonts.
inline constexpr auto& PreferredUiFace = kFontTahoma;
inline constexpr auto& FallbackUiFace = kFontMsSansSerif;
inline constexpr auto& RotatedFontFace = kFontArial;

// Character sets of the formula engine's text handling, and the ASCII punctuation.
inline constexpr auto& FullWidthPunctuation = kFullWidthPunctuation;
inline constexpr auto& FullWidthOperators = kFullWidthOperators;
inline constexpr auto& FullWidthDigits = kFullWidthDigits;
inline constexpr auto& FullWidthLetters = kFullWidthLetters;
inline constexpr auto& AsciiSymbols = kAsciiPunctuation;

// What report tables and quote panels show for an empty or zero number (GetNoValueText).
inline constexpr auto& NoValueText = kNoValueText;
