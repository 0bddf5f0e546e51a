#pragma once
// The resource manager's scene operations as scripts see them.

namespace reflect {
template <class C>
class TypeBuilder;
}  // namespace reflect

namespace RoviraDezeri::Engine {

class ResourceManager;

/// Adds SafeQuitApplication, and LoadScene and UnLoadScene, which give the script an unstarted step
/// to start on a component, to the manager's description.
void DescribeSceneOperations(reflect::TypeBuilder<ResourceManager>& type);

}  // namespace RoviraDezeri::Engine
