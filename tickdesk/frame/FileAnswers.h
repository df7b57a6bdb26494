// Answers that bring files the client keeps: the Hong Kong statics, the finance and
// ex-rights tables, block archives and the site settings file. Every handler checks the
// answer's lengths against the bytes received and drops (and logs) one that does not fit;
// names from answers become files of the program folder only.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

// 0x0505, "hkstatic.dat" only (last name component, any case): Setting\hkstatic.dat.
void SaveHongKongStatics(const uint8_t* pPacket, int nLength);
// 0x0811 and 0x0813: the whole file through Setting\temp.txt into the map and its file.
void SaveWholeFinanceFile(const uint8_t* pPacket, int nLength);
void SaveWholeExRightFile(const uint8_t* pPacket, int nLength);
// 0x0801: finance records into the map, saved to Setting\curfinance.fin.
void ApplyFinanceRecords(const uint8_t* pPacket, int nLength);
// 0x0803: the ex-rights stream appended to the stocks' lists, saved to Setting\default.PWR.
void ApplyExRightRecords(const uint8_t* pPacket, int nLength);
// 0x0806: Setting\sysblock unpacked into the block folder, the block lists loaded again.
void InstallSystemBlockArchive(const uint8_t* pPacket, int nLength);
// 0x0808: an archive under its plain name in Setting, unpacked into a numbered folder.
void InstallFolderArchive(const uint8_t* pPacket, int nLength);
// 0x0405: the site settings file (a settings file of the Setting folder) replaced or merged.
void MergeSiteSettings(const uint8_t* pPacket, int nLength);
// Writes every key of the section of the ini text into the local file.
void MergeIniSection(const char* lpszSection, const CString& path, const char* text, int nLength);

// The market date of 0x1100 under "LastUpdated" of the application profile; nothing while
// the date is 0 or the market unknown.
void StampLastUpdated(const char* lpszKey);

// The file of a name an answer carries, inside the folder; empty when the name is not one
// plain file name (after trimming spaces on both sides).
CString AnswerFileInFolder(const CString& folder, const char* name, int nRoom);
