// A settings page that has no controls of its own yet: its tab title and a line saying so.
// The sheet keeps its place until the real page takes it.
#pragma once
#include <memory>
#include "platform/classlib/PropertyPage.h"

class CDlgTemplateBuilder;

class CSettingsStandInPage : public CPropertyPage {
public:
    explicit CSettingsStandInPage(LPCSTR lpszTitle);
    ~CSettingsStandInPage() override;

private:
    std::unique_ptr<CDlgTemplateBuilder> m_template;
};
