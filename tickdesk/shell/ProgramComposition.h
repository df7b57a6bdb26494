// The one place the program is put together: the start-up installs every service and seam
// here, once, before the main frame exists. Tests install only the groups they exercise.
#pragma once
#include <string>
#include <vector>
#include "shared/market/SeamRegistry.h"

class CCommandLineInfo;

void ComposeProgram();
// What needs the program folder and its profile: called once they are set, before the main frame.
void ComposeProgramSettings();

// The groups ComposeProgram installs.
void InstallPageServices();   // page frames, titles, the chart and menu pages' services
void InstallDetailPage();     // the detail page the report tables open on a stock
void InstallExRightsQuery();  // what the charts read of the frame's ex-rights mode
void InstallNamingDialogs();  // the page, template-name and history-date dialogs the pages ask through

class CWnd;
// The history report's date dialog over a yyyymmdd date: true with the date picked on OK.
bool PickDetailDate(CWnd* pParent, int* date);

// A seam left with its neutral answer on purpose, and what will install it.
struct NeutralSeam {
    const char* name;
    const char* installer;
};
const std::vector<NeutralSeam>& GetNeutralSeams();

// One line per declared seam: "installed NAME", "neutral NAME: INSTALLER" or "missing NAME";
// and "unknown NAME" for a neutral entry that no linked seam declares. To leave a new seam
// neutral, add one line to the root's list; to install one, one line in ComposeProgram.
std::vector<std::string> DescribeSeams(const std::vector<SeamState>& states, const std::vector<NeutralSeam>& neutral);

// "/seamreport" on the command line: the start-up writes DescribeSeams into the program
// folder's "seamreport.txt" once it is over.
bool HasSeamReportSwitch();
bool WriteSeamReport();
