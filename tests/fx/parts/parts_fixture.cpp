/*
 * Registers the fixture's PlayingFx with reflection as a CBaseFX without members.
 */
#include "parts_fixture.h"

#include "reflect/builder.h"

VUSK_CLASS(parts_test::PlayingFx, VUSK::Engine::CBaseFX) {}
