// The data maintenance dialogs' part of the start-up, and the selection the build page hands
// to the store's export.
#pragma once
#include <vector>

class StockEntry;

// The store's day-data export reads the securities of the last build request.
void InstallDataMaintenanceServices();

// The build page's securities, kept for the export, which reads them on the job's thread while
// the shared selection range may already serve another tool.
void SetBuildSelection(std::vector<const StockEntry*> stocks);
std::vector<const StockEntry*> GetBuildSelection();
