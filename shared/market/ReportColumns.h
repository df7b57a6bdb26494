// Report columns that show one word of the stock's quote record directly.
#pragma once

// The quote word number (0 to 27) that the report column shows, or -1.
int QuoteWordOfColumn(int columnId);
