#pragma once
// The general button of window templates. Scripts ask whether a button is one to style it as such.
#include "engine/canvas/selectable.h"

class GeneralButtonComp : public engine::Button {};
