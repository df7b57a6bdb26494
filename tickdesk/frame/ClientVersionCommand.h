// The page frame's version check: the server's version list against the installed program
// files; what is out of date goes to the update prompt.
#pragma once
#include <functional>

class CWnd;

// Tells the user the outcome (text, caption).
using VersionCheckTeller = std::function<void(const char* text, const char* title)>;

// The outcome is told only when the user asked (interactive): through tell, or in message
// boxes owned by frame when tell is empty. Nothing is replaced while an update prompt still
// reads the lists (skipped, with a run-log line). The outcome's number: -1 no list, 0 up to
// date or a prompt still running, 1 the prompt started.
int CheckClientVersion(CWnd* frame, bool interactive, const VersionCheckTeller& tell = {});
