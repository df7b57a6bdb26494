// The page frame's version check: the server's version list against the installed program
// files; what is out of date goes to the update prompt.
#pragma once

class CWnd;

// Message boxes (owned by frame) only when the user asked (interactive). Nothing is
// replaced while an update prompt still reads the lists. The outcome's number: -1 no list,
// 0 up to date or a prompt still running, 1 the prompt started.
int CheckClientVersion(CWnd* frame, bool interactive);
