// The shell's part of the graded service's grade wizard: its agreement window.
#pragma once

// The wizard's agreements run in the shell's agreement window.
void InstallGradeServiceShell();
