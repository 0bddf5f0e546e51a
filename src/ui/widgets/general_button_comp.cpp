#include "ui/widgets/general_button_comp.h"

#include "reflect/builder.h"

VUSK_CLASS(GeneralButtonComp, engine::Button) {}
