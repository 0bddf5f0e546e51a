/*
 * Registers the party table window for reflection, through its inherited describe.
 */
#include "windows/game_party_deck_wnd.h"

VUSK_CLASS(VUSK::UI::GamePartyDeckWnd, engine::Component) { Self::describe(type); }
