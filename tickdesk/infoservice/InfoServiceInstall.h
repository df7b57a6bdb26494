// What the graded information service puts in place at start-up.
#pragma once

// The frame's command 30277 and the reservation links open the information-column dialog;
// the frame's grade prompt runs the grade wizard.
void InstallInfoServiceServices();
// The service's user (department, number, names, rank) from section "InfoServiceUser" of the
// main settings file into the grade rights; empty or 0 for what is missing.
void LoadInfoServiceUser();
