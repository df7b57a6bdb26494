/*
 * Stores a chart request field by field and loads it in that same order, building a local copy
 * that replaces the object only after the last read succeeded.
 */
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/Archive.h"

void ChartOpenRequest::Serialize(CArchive& ar, int pageVersion)
{
    if (!ar.IsLoading()) {
        ar << openType << subType << static_cast<WORD>(stock.type);
        CString code = stock.GetCode();
        ar << code;
        ar.Write(name, sizeof(name));
        for (uint16_t word : marketList)
            ar << static_cast<WORD>(word);
        return;
    }
    // Read into a copy so that a page file cut short changes nothing.
    ChartOpenRequest read = *this;
    int32_t type = 0;
    uint32_t sub = 0;
    WORD market = 0;
    CString code;
    ar >> type >> sub >> market >> code;
    read.openType = type;
    read.subType = sub;
    read.stock.type = static_cast<MarketType>(market);
    // Codes longer than six characters are cut here, on loading only.
    read.stock.SetCode(code.Left(kRequestCodeChars));
    if (ar.Read(read.name, sizeof(read.name)) != sizeof(read.name))
        AfxThrowArchiveException(CArchiveException::endOfFile, nullptr);
    // Version 0 reads no market words, so the copy keeps those the object already had.
    if (pageVersion > 0) {
        for (uint16_t& word : read.marketList) {
            WORD value = 0;
            ar >> value;
            word = value;
        }
    }
    *this = read;
}
