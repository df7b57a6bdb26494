/*
 * Registers the view's runtime class so that it can be created dynamically.
 */
#include "tickdesk/info/MoreHtmlView.h"

IMPLEMENT_DYNCREATE(CMoreHtmlView, CHtmlView)
