// The data maintenance dialogs' part of the start-up.
#pragma once

// The store's day-data export reads the securities the build page put into the shared
// selection range.
void InstallDataMaintenanceServices();
