/*
 * Holds three process-wide hooks through which this folder reaches windows it does not know. Each
 * setter swaps in the new hook and returns the old one, so a caller can put it back afterwards.
 */
#include "tickdesk/infoservice/GradeServiceHooks.h"
#include "shared/market/SeamRegistry.h"

namespace {

AgreementRunner g_agreement = nullptr;
GradeAnswerReceiver g_receiver;
ReportNoticeShower g_noticeShower = nullptr;

}  // namespace

ZQ_SEAM(AgreementRunner);
AgreementRunner SetAgreementRunner(AgreementRunner runner)
{
    ZQ_SEAM_SET(AgreementRunner, runner);
    const AgreementRunner previous = g_agreement;
    g_agreement = runner;
    return previous;
}

bool RunAgreement(CWnd* parent, const char* caption, const char* text)
{
    // The null test comes first, so a missing runner reads as a refusal.
    return g_agreement != nullptr && g_agreement(parent, caption, text);
}

GradeAnswerReceiver SetGradeAnswerReceiver(const GradeAnswerReceiver& receiver)
{
    const GradeAnswerReceiver previous = g_receiver;
    g_receiver = receiver;
    return previous;
}

// The reference is to the live global: a later SetGradeAnswerReceiver changes what its holder
// sees.
const GradeAnswerReceiver& GetGradeAnswerReceiver() { return g_receiver; }

ZQ_SEAM(ReportNoticeShower);
ReportNoticeShower SetReportNoticeShower(ReportNoticeShower shower)
{
    ZQ_SEAM_SET(ReportNoticeShower, shower);
    const ReportNoticeShower previous = g_noticeShower;
    g_noticeShower = shower;
    return previous;
}

void ShowReportNotice(const char* text, const char* pageFile)
{
    if (g_noticeShower != nullptr)
        g_noticeShower(text, pageFile);
}
