// The library's block-file reader with its search and listing modes, the reader of a
// security's financial data file and small text helpers.
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class CPtrArray;
class CStringArray;
class RecordBuffer;
class StockEntry;

// A block's members. With findOnly, 1 when a member equals key in all eight bytes, else 0;
// otherwise the number listed: a known stock goes to entries, names and codes (each when
// given), an unknown one only to codes (counted only then). 0 for a name that is not a plain
// block name, a missing, empty or unrecognised file.
int ReadBlockFileEx(CPtrArray* entries, const char* name, bool findOnly, const StockKey* key, CStringArray* names,
                    CStringArray* codes);
// The stock of a key: the main program's tables while its window answers, else the library's
// own copy. A key of market 0 is looked up by its code in every market. Never the default entry.
// The library's profile, Setting\Calcforge.INI (the folder made when missing).
CString GetLibraryProfilePath();

const StockEntry* FindLibraryStock(const StockKey& key);

// The FinancialData folder followed by the code and ".dat"; empty for a code that is not six
// letters or digits.
CString GetFinanceFilePath(const char* code);
// Reads a security's 486-byte records ("003" codes from their "600" file), sorted by the
// number at record offset 6; 1, or 0 when there is no usable file.
int ReadFinanceDataFile(const char* code, RecordBuffer* block);

// Characters of a double-byte text: a lead byte (0x80 or above) counts with its trail byte.
int CountMbcsCharacters(const char* text);
