#pragma once
// Event names whose text is their own name, declared once for C++ and for scripts: a controller
// lists its names in an X-macro and expands it with these two.
#include <string>
#include <string_view>

#include "reflect/value.h"

/// Declares `static constexpr std::string_view NAME = "NAME";` inside a class.
#define VUSK_EVENT_NAME(name) static constexpr std::string_view name = #name;
/// Registers the constant NAME with the text "NAME"; used inside a VUSK_CLASS block.
#define VUSK_EVENT_CONSTANT(name) type.constant(#name, ::reflect::Value(std::string(#name)));
