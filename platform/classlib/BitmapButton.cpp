/*
 * Supplies the run-time class data of CBitmapButton, derived from CButton.
 */
#include "platform/classlib/BitmapButton.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
