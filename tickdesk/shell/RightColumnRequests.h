// The right-hand columns of the shell's bars beside a page: the page frame's right bar and
// the main frame's Level-2 right bar. They take the answers from the page frames' list of
// answer windows and, after the page beside them asked for its data, ask with its request
// sequence, so that the answers of both pass the sequence check.
#pragma once

class CViewCutPage;
class CWnd;

// The bar's view joins (or leaves) the windows every page frame passes its answers to.
void JoinRightColumnAnswers(CWnd* pView);
void LeaveRightColumnAnswers(CWnd* pView);
// The columns beside the page ask with the page's current request sequence.
void FollowPageRequest(CViewCutPage* pPage);
// Puts FollowPageRequest behind every page's data request.
void InstallRightColumnRequests();
