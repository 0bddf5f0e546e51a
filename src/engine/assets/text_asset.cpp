/*
 * Registers TextAsset for reflection, with `text` derived from `bytes` rather than stored.
 */
#include "engine/assets/text_asset.h"

#include "reflect/builder.h"

VUSK_CLASS(engine::TextAsset, reflect::Object) {
  type.field("bytes", &Self::bytes);
  type.property("text", &Self::get_text);
}
