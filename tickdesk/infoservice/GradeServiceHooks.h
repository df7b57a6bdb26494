// What the grade wizard needs from above this folder and what the page frame reads of it:
// the shell's agreement window, and the window the frame forwards every graded answer to.
#pragma once
#include <windows.h>

class CWnd;

// Shows the agreement text under the caption; true when the user agreed.
using AgreementRunner = bool (*)(CWnd* parent, const char* caption, const char* text);
// The previous runner comes back; without one nothing is agreed.
AgreementRunner SetAgreementRunner(AgreementRunner runner);
bool RunAgreement(CWnd* parent, const char* caption, const char* text);

// The registered receiver of graded answers: the object and its window (both null: none).
struct GradeAnswerReceiver {
    void* object = nullptr;
    HWND window = NULL;
};
// The previous receiver comes back.
GradeAnswerReceiver SetGradeAnswerReceiver(const GradeAnswerReceiver& receiver);
const GradeAnswerReceiver& GetGradeAnswerReceiver();

// The shell's pop-up notifier for a finished news-express search: the text and the page file
// a click opens. Without one nothing is shown.
using ReportNoticeShower = void (*)(const char* text, const char* pageFile);
ReportNoticeShower SetReportNoticeShower(ReportNoticeShower shower);
void ShowReportNotice(const char* text, const char* pageFile);
