#include "engine/web/web_request.h"

#include "reflect/builder.h"

VUSK_CLASS(engine::WebRequest, reflect::Object) {
  type.constructor<>();
  type.field("error", &Self::error);
}
