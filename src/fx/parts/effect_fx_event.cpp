#include "fx/parts/effect_fx_event.h"

#include "reflect/builder.h"

VUSK_CLASS(EffectFxEvent, engine::Component) { type.field("duration", &Self::duration); }
