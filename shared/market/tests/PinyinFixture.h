// A pyjc.dat in the Setting folder of a temporary program folder, loaded for one test.
#pragma once
#include <string>
#include "MarketTempFolder.h"
#include "shared/market/PinyinTable.h"
#include "shared/market/ProgramFolders.h"

// 行 reads H and X, 重 C and Z; the others one reading each.
inline void WriteTestPinyinFile()
{
    const std::string text =
        "[C]\r\nC=重,长\r\n[F]\r\nF=发,风\r\n[H]\r\nH=行,海\r\n[P]\r\nP=浦\r\n[Q]\r\nQ=庆\r\n"
        "[X]\r\nX=行\r\n[Y]\r\nY=银\r\n[Z]\r\nZ=重,长\r\n";
    MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "pyjc.dat", text);
    LoadPinyinTable();
}
