#pragma once
// Objects rebuilt in place as a subclass (see Object::assume). Handles follow by themselves; whoever
// mirrors an object elsewhere, as a script state does with its one userdata per object, is told.
#include <functional>

namespace reflect {

class Object;

/// Adds an observer, called on the rebuilding thread with the successor; returns its key.
int observe_rebuilt(std::function<void(Object&)> observer);
void forget_rebuilt_observer(int key);
/// Called by the rebuilding class once the successor has assumed the predecessor's identity.
void announce_rebuilt(Object& object);

}  // namespace reflect
