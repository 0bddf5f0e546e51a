#include "launch/loading_wnd.h"

#include "reflect/builder.h"

VUSK_CLASS(CLoadingWnd, void) { type.static_field("m_strTip", &Self::m_strTip); }
