// The main frame's Level-2 right bar follows the active page: a Level-2 quote page brings it
// up beside the pages with the page's stock, any other page closes it again.
#pragma once

class CMainFrame;
class CLvl2Right;
class CView;

// The bar as it stands after the page (null when the main frame has none and the page does
// not call for one).
CLvl2Right* ShowLevel2RightForPage(CMainFrame* pMain, CView* pActiveView, int nPageType);
