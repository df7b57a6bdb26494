// What the ticker puts in place at start-up: the page frame's hooks that make the docked
// ticker in the status bar and remove every ticker at the main window's close, and the
// actions of the news lines' action links.
#pragma once

// "#600000#1" shows the stock of the code; "##20" opens the ticker's settings sheet.
constexpr int kDynNewsShowStockAction = 1;
constexpr int kDynNewsSettingsAction = 20;

void InstallDynNewsServices();
void RegisterDynNewsStandardActions();
