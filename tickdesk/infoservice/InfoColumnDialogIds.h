// The information-column dialog's template and controls.
#pragma once

// The control ids below differ from one another, so a lookup by id inside the dialog is not
// ambiguous.
#define IDD_WQ_ZIXUN_INFO 10290
#define IDC_ZX_TREE 10305
#define IDC_ZX_TITLE 10436
#define IDC_ZX_DESCRIPTION 10437
#define IDC_ZX_PHONE 10438
#define IDC_ZX_NAME 10439
#define IDC_ZX_EMAIL 10440
#define IDC_ZX_PHONE_LABEL 10441
#define IDC_ZX_NAME_LABEL 10442
#define IDC_ZX_EMAIL_LABEL 10443
#define IDC_ZX_HELP 10444
#define IDC_ZX_REFRESH 10445
#define IDC_ZX_GROUP 10446
