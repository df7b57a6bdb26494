// The market variants of the menus and commands that differ by market (24100 and its kin):
// the variant is the base command plus an offset chosen by the market class of a stock.
#pragma once

// The market class (market word & 0xF000) of the active page's stock when nClass is -1: 0
// without an active page frame or a shown stock, 0x1000 when the active view is not a page
// view. Any other value is returned as it is.
int GetActiveMarketClass(int nClass);

// For 24100, 24200, 24300, 24310, 24400, 24410, 24500, 24600 and 24610 the variant of
// nClass (-1: the active page's): 0x1000 +1, 0x2000 +2, 0x4000/0x5000/0x7000 +3, 0x8000 +5,
// -1 for any other class, for no page frame or for a page without a stock; a page that is
// not a page view gives +1. Other commands come back unchanged.
int GetMarketCommandId(int nCommand, int nClass);
