/*
 * Keeps one replaceable opener; OpenHtmlDialog returns true once it has been called, whatever
 * happened inside it.
 */
#include "tickdesk/frame/HtmlDialogHook.h"
#include "shared/market/SeamRegistry.h"

namespace {
HtmlDialogOpener g_opener = nullptr;
}

ZQ_SEAM(HtmlDialogOpener);

void SetHtmlDialogOpener(HtmlDialogOpener opener)
{
    ZQ_SEAM_SET(HtmlDialogOpener, opener);
    g_opener = opener;
}

bool OpenHtmlDialog(int nCmdShow)
{
    if (g_opener == nullptr)
        return false;
    g_opener(nCmdShow);
    return true;
}
