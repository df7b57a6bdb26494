// CHtmlAddressBar: the address bar above the browser page (dialog template 30878): the
// label "地址：", the address field (id 1001) and the button "转到" (10070).
#pragma once
#include "shared/skin/DialogBarBase.h"
#include "shared/skin/VelStatic.h"
#include "tickdesk/info/AddressComboBox.h"

constexpr UINT kAddressBarTemplate = 30878;
constexpr UINT kAddressBarGoButton = 10070;
constexpr UINT kAddressFieldId = 1001;
constexpr UINT kFavoritesSpotId = 10071;
constexpr int kFavoritesSpotWidth = 36;

class CHtmlAddressBar : public CDialogBarBase {
    DECLARE_DYNAMIC(CHtmlAddressBar)
public:
    CHtmlAddressBar() = default;

    CAddressComboBox& GetAddressField() { return m_address; }
    CVelStatic& GetFavoritesSpot() { return m_favorites; }
    // What "转到" does: the field's text to the browser page holding the bar.
    void GoToAddress();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {}  // a member of its browser page

private:
    void LayoutField();
    CAddressComboBox m_address;
    CVelStatic m_favorites;
};
