// What the detail tables need of the page frame and the tools above them, put in place by
// those folders at start-up: the comm broadcast list, whether an answer came from the local
// data store, and the date dialog of the bid/ask history.
#pragma once
#include <windows.h>

class CWnd;
struct CommNotify;

// Adds (add true) or removes a window of the program-wide answer broadcast.
using DetailNotifyRegistrar = void (*)(CWnd* window, bool add);
void SetDetailNotifyRegistrar(DetailNotifyRegistrar registrar);
// False when no list is put in place.
bool RegisterDetailNotifyWindow(CWnd* window, bool add);

// Whether the notification came from the local data store rather than a server.
using DetailLocalAnswerQuery = bool (*)(const CommNotify* notify);
void SetDetailLocalAnswerQuery(DetailLocalAnswerQuery query);
bool IsDetailAnswerLocal(const CommNotify* notify);

// The date dialog, preset with *date (yyyymmdd): true with the date picked on OK.
using DetailDateDialog = bool (*)(CWnd* parent, int* date);
void SetDetailDateDialog(DetailDateDialog dialog);
// False when no dialog is provided.
bool RunDetailDateDialog(CWnd* parent, int* date);
