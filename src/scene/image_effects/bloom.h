#pragma once
// The camera's optimised bloom: the engine's stock bloom under the name templates and the module
// switches use.
#include "engine/render/post_effects.h"

class Bloom : public engine::BloomEffect {};
