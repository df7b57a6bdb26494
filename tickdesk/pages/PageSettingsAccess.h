// The one page-settings object of the program.
#pragma once
#include "tickdesk/pageviews/PageSettings.h"

CPageSettings& GetPageSettings();
