// The data install worker: installs day data from other programs' files, archives and data
// folders, financial statement data, or runs the day-data export, reporting to the window of
// the data jobs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "datastore/DayDataReader.h"
#include "datastore/InstallRequest.h"
#include "platform/classlib/String.h"

constexpr uint16_t kSourceDayBars = 0x0010;
constexpr uint16_t kSourceFolder = 0x2000;
constexpr uint16_t kSourceUnknown = 0x6000;

// Runs the job on the calling thread.
void InstallData(const InstallRequest& request);
// With a list: appends the paths to install and returns null. Without: the reader of the one
// source (a new ".dad" or ".kvt" reader, or the local data source for a data folder, which is
// not deleted), or null.
CDayDataReader* ClassifyInstallSource(const CString& path, uint16_t& kind, std::vector<CString>* list);
// True for the reader that ClassifyInstallSource hands out for data folders.
bool IsLocalInstallSource(const CDayDataReader* reader);
// Unpacks the archive into the temporary folder below the program folder (emptied first) and
// appends every file directly in it; the list's count.
int UnpackInstallArchive(const CString& zip, std::vector<CString>& list);
// The temporary folder of the unpacked archives, ending in a backslash.
CString GetInstallTempFolder();
int UnzipFile(const CString& zip, const CString& folder);
bool IsZipFile(const CString& path);
// The text after the last "." equals the extension, trimmed, without regard to case.
bool HasExtension(const CString& path, const CString& extension);
// Divides the amount field of each 40-byte bar, truncating toward zero.
void ScaleBarAmounts(void* bars, int count, int divisor);
// The folder being installed from while the source is a data folder, else empty.
CString GetInstallFolderText();
// The financial statement install of a request; the result text.
CString InstallFinancialStatements(CString& result, const InstallRequest& request, int32_t* goOn);
