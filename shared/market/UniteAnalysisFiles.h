// The two files of the joint A/B/H-share analysis in the Setting folder, read and written by
// the main program's dialog and by the formula library's one alike:
// - UniteAnalyseStock.ini: sections "0", "1", ... each naming a company's A, B and H
//   security with "A-Type"/"A-Code", "B-Type"/"B-Code", "H-Type"/"H-Code";
// - UniteAnalyseColName.def: the user's columns as an archive image (int32 count, then per
//   column an int16 id and the caption as an archive string).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

constexpr const char* kUniteStockFileName = "UniteAnalyseStock.ini";
constexpr const char* kUniteColumnFileName = "UniteAnalyseColName.def";
// The column ids a saved column may carry; 11271 is the delete command, never a column.
constexpr int kUniteFirstColumnId = 11223;
constexpr int kUniteLastColumnId = 11270;
constexpr int kUniteDeleteColumnCommand = 11271;

enum UniteSide { kUniteSideA = 0, kUniteSideB = 1, kUniteSideH = 2, kUniteSideCount = 3 };

// One section: the keys of the A, B and H security; a side is present when both its type
// and its code text were non-empty.
struct UniteSectionKeys {
    alignas(8) StockKey keys[kUniteSideCount] = {};  // aligned: their market words are read in place
    bool present[kUniteSideCount] = {};
    bool Any() const { return present[0] || present[1] || present[2]; }
};

// Section "%d" of nSection: each text read bounded (99 characters, the H keys 100), leading
// blanks removed, the type decimal, the code its first 6 characters. False when the section
// names none of the three.
bool ReadUniteSection(const char* iniPath, int nSection, UniteSectionKeys& out);
// Sections 0, 1, ... up to the first that names no security.
std::vector<UniteSectionKeys> ReadUniteSections(const char* iniPath);

struct UniteColumnSpec {
    int16_t id = -1;
    CString caption;
};

// The column ids of the A, B and H groups; -1 for none.
int UniteColumnSide(int id);
bool IsUniteColumnId(int id);

// The file's bytes; columns with ids outside 11223-11270 are dropped. False, with columns
// untouched, when the count or a string runs past the bytes, or no valid column remains.
bool ParseUniteColumns(const uint8_t* bytes, size_t length, std::vector<UniteColumnSpec>& columns);
std::vector<uint8_t> EncodeUniteColumns(const std::vector<UniteColumnSpec>& columns);
// Reads the file in place of columns; false (columns untouched) when it is missing, empty
// or damaged.
bool LoadUniteColumns(const char* path, std::vector<UniteColumnSpec>& columns);
// Writes beside the file and moves it in place; false leaves the old file whole.
bool SaveUniteColumns(const char* path, const std::vector<UniteColumnSpec>& columns);

// The columns figured from the finance record of a company's A security: the circulating
// ratios of the three sides (11228, 11242, 11256) and the total share capital (11267).
bool IsUniteFinanceColumn(int id);
// The cell text of such a column from the A security's finance record (40 32-bit words):
// the ratios as "%2.2f%%" (0 without a total or a part), the capital as "%f" (0 when
// invalid). False for other ids or a null record.
bool UniteFinanceCellText(int id, const float* financeOfA, CString& text);
