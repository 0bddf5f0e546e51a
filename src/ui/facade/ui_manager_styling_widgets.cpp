// The image, material, dropdown, toggle and head operations of the facade, with their registration.
// Their failure messages are fixed texts, as script authors search their logs for them.
#include "ui/facade/ui_manager_styling.h"

#include <fmt/format.h>

#include <optional>

#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/canvas/selectable.h"
#include "engine/render/material.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "reflect/table.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/general_button_comp.h"
#include "ui/widgets/head_comp.h"
#include "ui/widgets/kagu_sound_effect_unit.h"

namespace VUSK::UI {

namespace {

void set_alpha(engine::Graphic& graphic, float alpha) {
  engine::Color colour = graphic.color();
  colour.a = alpha;
  graphic.set_color(colour);
}

/// The window canvas and clip synchroniser a head is added with.
struct HeadPlacement {
  // May be an empty reference: Vello_AddHeadCompWithCanvas fills it that way when the window
  // argument names no scene object.
  reflect::Ref<engine::Canvas> canvas;
  reflect::Ref<RectClipSync> clipSync;
};

/// The head on `go`, or a new one set up in the order a head expects; none after logging when `go`
/// is missing.
reflect::Ref<HeadComp> add_head(const std::string& ownerId, const reflect::Value& go, bool mask,
                                const std::optional<HeadPlacement>& placement) {
  const auto object = facade::scene_object(go);
  if (!object) {
    D::LogError("Vello_AddHeadComp=====no go");
    return {};
  }
  // A head already on the object is reused as it stands. Owner, canvas, mask and clip synchroniser
  // are applied only to a newly added head, so a second call with other arguments does not change
  // them.
  auto head = object->GetComponent<HeadComp>();
  if (!head) {
    head = object->AddComponent<HeadComp>();
    head->SetOwnerId(ownerId);
    // No placement means the canvas and clip setters are not called at all, while a placement
    // holding empty references still calls both with those empty values.
    if (placement) head->SetWndCanvas(placement->canvas);
    head->SetVisableInMask(mask);
    if (placement) head->SetRectClipSync(placement->clipSync);
    // Runs last, once the owner, canvas, mask and clip synchroniser are in place, so that
    // initialisation can rely on them. A setter added later belongs above this line.
    head->InitComponent();
  }
  // Done for a reused head as well as a new one, so asking for a head also shows an object that
  // had been switched off.
  object->SetActive(true);
  return head;
}

/// A dropdown option's text for a script value.
std::string option_text(const reflect::Value& v) {
  switch (v.kind()) {
    case reflect::Value::Kind::Text:
      return v.as_text();
    case reflect::Value::Kind::Integer:
      return std::to_string(v.as_int());
    case reflect::Value::Kind::Number:
      // Formatted without a fixed number of decimals, so 1.5 becomes "1.5" and not "1.500000",
      // which std::to_string would give.
      return fmt::format("{}", v.as_number());
    case reflect::Value::Kind::Bool:
      return v.as_bool() ? "True" : "False";
    default:
      // Nil, tables and objects become an empty text rather than being dropped, so such an entry
      // still counts as an option.
      return "";
  }
}

}  // namespace

void UIManagerStyling::Vello_KAGUSetImageAlpha(const reflect::Ref<engine::Image>& obj, float alpha) {
  // Stands ahead of the null check, here and in the other operations, so it is handed the
  // arguments exactly as the caller gave them.
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUSetImageAlpha, obj, alpha);
  if (!obj) {
    D::LogError("Vello_KAGUSetImageAlpha: Can't find Image");
    return;
  }
  set_alpha(*obj, alpha);
}

void UIManagerStyling::Vello_KAGUSetGraphicAlpha(const reflect::Value& obj, float alpha) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUSetGraphicAlpha, obj, alpha);
  // Only a graphic itself: a scene object is not searched.
  const auto graphic = obj.kind() == reflect::Value::Kind::Object ? obj.as_object().as<engine::Graphic>()
                                                                  : reflect::Ref<engine::Graphic>();
  // Nil, a plain value, a destroyed object and an object of another type all end here with the
  // same message.
  if (!graphic) {
    D::LogError("Vello_KAGUSetGraphicAlpha: Can't find Graphic");
    return;
  }
  set_alpha(*graphic, alpha);
}

void UIManagerStyling::Vello_KAGUSetImageSpriteGrey(const reflect::Ref<engine::Image>& obj, bool b) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUSetImageSpriteGrey, obj, b);
  if (!obj) {
    D::LogError("Vello_KAGUSetImageSpriteGrey: Can't find Image");
    return;
  }
  // The flag is written to the material the image renders with, not to the image, so whatever else
  // draws with that same material object turns grey or back with it. An image without such a
  // material is skipped silently.
  if (const auto material = obj->materialForRendering()) material->SetInt("_IsGray", b ? 1 : 0);
}

void UIManagerStyling::Vello_CleanImage(const reflect::Ref<engine::Image>& img) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_CleanImage, img);
  if (!img) {
    D::LogError("img is null");
    return;
  }
  img->set_sprite({});
  img->set_material({});
}

void UIManagerStyling::Vello_KAGUImageClearMaterial(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUImageClearMaterial, o);
  // An argument that yields no image is ignored without a log; Vello_KAGUImageUnloadUIMaterial
  // does the same work but reports that case.
  if (const auto image = facade::widget<engine::Image>(o)) image->set_material({});
}

void UIManagerStyling::Vello_KAGUImageUnloadUIMaterial(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUImageUnloadUIMaterial, o);
  const auto image = facade::widget<engine::Image>(o);
  if (!image) {
    D::LogError("Can't find Image");
    return;
  }
  // Only the image's reference to the material is dropped; nothing here unloads the material
  // itself.
  image->set_material({});
}

void UIManagerStyling::Vello_KAGUClearMaterial(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUClearMaterial, o);
  // The widest of the material clearing operations: it takes any graphic, not just images, and
  // stays silent when there is none.
  if (const auto graphic = facade::widget<engine::Graphic>(o)) graphic->set_material({});
}

void UIManagerStyling::Vello_KAGUDropdownSetOptions(const reflect::Ref<engine::Dropdown>& dropdown,
                                                    const reflect::Value& optionList) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUDropdownSetOptions, dropdown, optionList);
  if (!dropdown) return;
  // The old options go before the new list is looked at, so nil or a value that is not a table
  // leaves the dropdown empty.
  dropdown->ClearOptions();
  std::vector<std::string> texts;
  if (optionList.kind() == reflect::Value::Kind::Table && optionList.as_table()) {
    optionList.as_table()->for_each([&](const reflect::Value& key, const reflect::Value& value) {
      // Named fields of the script table are left out: a table with the keys 1, 2 and "n" gives
      // two options. The options follow the order in which for_each visits the entries.
      if (key.kind() == reflect::Value::Kind::Integer) texts.push_back(option_text(value));
    });
  }
  dropdown->AddOptions(texts);
}

void UIManagerStyling::InitilizeToggleSetMethodInfo() {
  // The setter is built on the first call and kept for later ones, which return here.
  if (_toggleSetMethodInfo) return;
  _toggleSetMethodInfo = [](engine::Toggle& toggle, bool value, bool sendCallback) {
    // Both branches change the toggle's value; only set_isOn also tells its listeners. Scripts
    // pass false to bring a toggle in line with their data without setting off their own handler.
    if (sendCallback)
      toggle.set_isOn(value);
    else
      toggle.SetIsOnWithoutNotify(value);
  };
}

void UIManagerStyling::Vello_SetKAGUToggleValue(const reflect::Ref<engine::Toggle>& toggle, bool value,
                                                bool sendCallback) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_SetKAGUToggleValue, toggle, value, sendCallback);
  // Has to come before the setter is used below, as nothing else in this method fills it.
  InitilizeToggleSetMethodInfo();
  if (!toggle) {
    D::LogError("!!! Vello_SetKAGUToggleValue toggle == null");
    return;
  }
  if (!_toggleSetMethodInfo) {
    D::LogError("!!! fail to find toggle private void Set(bool, bool)");
    return;
  }
  _toggleSetMethodInfo(*toggle, value, sendCallback);
}

bool UIManagerStyling::Vello_CheckGameObjectHasBeenDestoryed(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_CheckGameObjectHasBeenDestoryed, o);
  // Nil counts as destroyed, but a number, text or table does not, since it never was an object:
  // nil gives true and 5 gives false. An object value gives true once its reference has gone
  // empty.
  if (o.is_nil()) return true;
  if (o.kind() != reflect::Value::Kind::Object) return false;
  return !o.as_object();
}

reflect::Ref<HeadComp> UIManagerStyling::Vello_AddHeadCompWithCanvas(
    const std::string& ownerId, const reflect::Value& go, const reflect::Value& wnd,
    const reflect::Ref<RectClipSync>& clipSync, bool mask, bool weakRef) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_AddHeadCompWithCanvas, ownerId, go, wnd, clipSync, mask,
                     weakRef);
  // A window that cannot be resolved is not logged and does not stop the head from being added;
  // the head is then given an empty canvas.
  const auto window = facade::scene_object(wnd);
  return add_head(
      ownerId, go, mask,
      HeadPlacement{window ? window->GetComponent<engine::Canvas>() : reflect::Ref<engine::Canvas>(),
                    clipSync});
}

reflect::Ref<HeadComp> UIManagerStyling::Vello_AddHeadComp(const std::string& ownerId,
                                                           const reflect::Value& go, bool mask) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_AddHeadComp, ownerId, go, mask);
  // Without a placement a new head is set up with its owner and mask only.
  return add_head(ownerId, go, mask, std::nullopt);
}

void UIManagerStyling::DestroyHeadComp(const reflect::Value& obj) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::DestroyHeadComp, obj);
  if (obj.kind() != reflect::Value::Kind::Object) return;
  // Only the head itself is accepted; a scene object that carries one is not searched, and
  // anything else is ignored silently.
  if (const auto head = obj.as_object().as<HeadComp>()) head->DestroySelf();
}

bool UIManagerStyling::Vello_KAGUIsGeneralButton(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::Vello_KAGUIsGeneralButton, o);
  // Deals with nil and destroyed objects first, so the casts below work on a live object.
  if (Vello_CheckGameObjectHasBeenDestoryed(o)) {
    D::LogError("Vello_KAGUIsGeneralButton CheckGameObjectHasBeenDestoryed !!!");
    return false;
  }
  // Still needed after the check above, which answers false for numbers, texts and tables and so
  // lets them through.
  if (o.kind() != reflect::Value::Kind::Object) return false;
  // The argument may be the button component itself or the scene object that carries it, and the
  // component is tried first.
  if (o.as_object().as<GeneralButtonComp>()) return true;
  const auto object = o.as_object().as<engine::SceneObject>();
  return object && object->GetComponent<GeneralButtonComp>();
}

void UIManagerStyling::SetKAGUSoundEffectUnitSoundEnable(const reflect::Value& go, bool enable) {
  VUSK_HOTFIX_STATIC(&UIManagerStyling::SetKAGUSoundEffectUnitSoundEnable, go, enable);
  const auto object = facade::scene_object(go);
  const auto unit =
      object ? object->GetComponent<KAGUSoundEffectUnit>() : reflect::Ref<KAGUSoundEffectUnit>();
  // A missing object and an object without the unit share this one message.
  if (!unit) {
    D::LogError("SetKAGUSoundEffectUnitSoundEnable has no KAGUSoundEffectUnit");
    return;
  }
  unit->set_EnableSound(enable);
}

void UIManagerStyling::describe_widgets(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_KAGUSetImageAlpha", &Vello_KAGUSetImageAlpha);
  type.method("Vello_KAGUSetGraphicAlpha", &Vello_KAGUSetGraphicAlpha);
  type.method("Vello_KAGUSetImageSpriteGrey", &Vello_KAGUSetImageSpriteGrey);
  type.method("Vello_CleanImage", &Vello_CleanImage);
  type.method("Vello_KAGUImageClearMaterial", &Vello_KAGUImageClearMaterial);
  type.method("Vello_KAGUImageUnloadUIMaterial", &Vello_KAGUImageUnloadUIMaterial);
  type.method("Vello_KAGUClearMaterial", &Vello_KAGUClearMaterial);
  type.method("Vello_KAGUDropdownSetOptions", &Vello_KAGUDropdownSetOptions);
  type.method("Vello_SetKAGUToggleValue", &Vello_SetKAGUToggleValue);
  type.method("Vello_CheckGameObjectHasBeenDestoryed", &Vello_CheckGameObjectHasBeenDestoryed);
  // The defaults fill the last parameters, so a script that stops after clipSync gets mask true
  // and weakRef false.
  type.method("Vello_AddHeadCompWithCanvas", &Vello_AddHeadCompWithCanvas).defaults(true, false);
  type.method("Vello_AddHeadComp", &Vello_AddHeadComp).defaults(true);
  type.method("DestroyHeadComp", &DestroyHeadComp);
  type.method("Vello_KAGUIsGeneralButton", &Vello_KAGUIsGeneralButton);
  type.method("SetKAGUSoundEffectUnitSoundEnable", &SetKAGUSoundEffectUnitSoundEnable);
}

}  // namespace VUSK::UI
