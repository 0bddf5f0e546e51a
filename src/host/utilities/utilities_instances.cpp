#include "engine/scene/component.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"

void Utilities::CheckMultipleInst(const reflect::Ref<reflect::Object>& obj) {
  if (!obj) return;
  auto* component = dynamic_cast<engine::Component*>(obj.get());
  const std::string name = component ? component->name() : obj->text();
  D::LogErrorFormat("Multiple Instance {0} type: {1} found, Please Check",
                    {reflect::Value(name), reflect::Value(obj->type_info().full_name())});
}
