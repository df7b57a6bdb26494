// CReplayDlg: the dialog "历史播放器：" that plays the K-line figures of a chart page back bar
// by bar. It only drives the figures; each one replays and redraws itself.
#pragma once
#include <vector>
#include "platform/bars/ToolBar.h"
#include "shared/skin/VelBaseDialog.h"

class CDrawTechKLine;
class ReplayPage;

constexpr UINT kReplayDialog = 120;
constexpr UINT kReplayToolBar = 125;
constexpr UINT kReplayJumpBitmap = 10284;
constexpr int kReplayCounter = 1007;
constexpr int kReplaySpeed = 1008;
constexpr int kReplaySlider = 1009;
constexpr int kReplayDate = 1011;
constexpr int kReplayTime = 1012;
constexpr int kReplayJump = 1013;
constexpr UINT kReplayPlay = 40053, kReplayFastBack = 40055, kReplayFastForward = 40056, kReplayForward = 40059,
               kReplayToStart = 40060, kReplayToEnd = 40061, kReplayBack = 40062, kReplayPause = 40063;
constexpr UINT_PTR kReplayTimer = 1;

class CReplayDlg : public CVelBaseDialog {
public:
    CReplayDlg(ReplayPage* page, CWnd* pParent = NULL);
    ~CReplayDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsPlaying() const { return m_playing; }
    // The interval of the play timer for a speed in bars per minute; 0 when play is refused.
    static UINT TimerInterval(int speed);
    UINT GetTimerInterval() const { return m_interval; }
    CToolBar& GetToolBar() { return m_toolBar; }
    size_t GetFigureCount() const { return m_figures.size(); }

private:
    void Step(int amount);
    void Refresh();
    void TogglePlay();
    void OnJump();
    int ReadSpeed() const;

    ReplayPage* m_page;
    std::vector<CDrawTechKLine*> m_figures;
    CToolBar m_toolBar;
    HBITMAP m_jumpBitmap = NULL;
    bool m_playing = false;
    UINT m_interval = 0;
    int m_speed = 120;
};
