#include "launch/patch_wnd/launch_message_box.h"

#include <utility>

#include "engine/canvas/image.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/selectable.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "launch/patch_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

namespace {

const engine::Color kPanel(0.11f, 0.12f, 0.16f, 0.96f);
const engine::Color kTitleBand(0.19f, 0.22f, 0.32f, 1);
const engine::Color kOkFace(0.95f, 0.67f, 0.18f, 1);
const engine::Color kCancelFace(0.36f, 0.39f, 0.47f, 1);
const engine::Color kInk(1, 1, 1, 1);

reflect::Ref<engine::SceneObject> child(engine::SceneObject& parent, const char* name, glm::vec2 anchorMin,
                                        glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
  auto object = engine::World::get().create_object(name);
  auto& rect = object->transform().upgrade();
  rect.SetParent(&parent.transform(), false);
  rect.set_anchor_min(anchorMin);
  rect.set_anchor_max(anchorMax);
  rect.set_offset_min(offsetMin);
  rect.set_offset_max(offsetMax);
  return object;
}

reflect::Ref<engine::Text> label(engine::SceneObject& object, int32_t size, engine::TextAnchor alignment) {
  auto text = object.AddComponent<engine::Text>();
  text->set_font(engine::Font::GetDefault());
  text->set_fontSize(size);
  text->set_alignment(alignment);
  text->set_color(kInk);
  text->set_raycastTarget(false);
  return text;
}

reflect::Ref<CLaunchButton> button(engine::SceneObject& row, const char* name, engine::Color face,
                                   reflect::Ref<engine::Text>& text) {
  auto object = child(row, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {-130, -36}, {130, 36});
  auto image = object->AddComponent<engine::Image>();
  image->set_color(face);
  auto widget = object->AddComponent<engine::Button>();
  widget->set_targetGraphic(image);
  auto labelObject = child(*object, "Text", {0, 0}, {1, 1}, {8, 4}, {-8, -4});
  text = label(*labelObject, 30, engine::TextAnchor::MiddleCenter);
  auto launchButton = object->AddComponent<CLaunchButton>();
  launchButton->m_Button = widget;
  launchButton->m_Text = text;
  return launchButton;
}

}  // namespace

reflect::Ref<CLaunchMessageBox> CLaunchMessageBox::Create(engine::SceneObject& parent) {
  // Built hidden, so that its buttons start listening only when the box is first shown.
  auto root = child(parent, "LaunchMessageBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {-380, -230}, {380, 230});
  root->SetActive(false);
  root->AddComponent<engine::Image>()->set_color(kPanel);

  auto band = child(*root, "TitleBand", {0, 1}, {1, 1}, {0, -84}, {0, 0});
  band->AddComponent<engine::Image>()->set_color(kTitleBand);
  auto title = label(*child(*band, "TitleText", {0, 0}, {1, 1}, {24, 0}, {-24, 0}), 36,
                     engine::TextAnchor::MiddleCenter);
  auto message = label(*child(*root, "MessageText", {0, 0}, {1, 1}, {40, 120}, {-40, -104}), 30,
                       engine::TextAnchor::MiddleCenter);
  message->set_supportRichText(true);

  auto row = child(*root, "Buttons", {0, 0}, {1, 0}, {40, 24}, {-40, 104});
  auto layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  layout->set_childAlignment(engine::TextAnchor::MiddleCenter);
  layout->set_spacing(60);
  layout->set_childForceExpandWidth(false);
  layout->set_childForceExpandHeight(false);
  layout->set_childControlWidth(false);
  layout->set_childControlHeight(false);

  auto box = root->AddComponent<CLaunchMessageBox>();
  box->m_TitleText = title;
  box->m_MessageText = message;
  box->m_OkButton = button(*row, "OkButton", kOkFace, box->m_OkText);
  box->m_CancelButton = button(*row, "CancelButton", kCancelFace, box->m_CancelText);
  return box;
}

std::string CLaunchMessageBox::GetLanguage_String(const std::string& key) {
  const auto record = PatchMgr::Inst().GetLocalData();
  const std::string language = record ? record->get_Language() : std::string("EN");
  return PatchMgr::Inst().GetLanguage_String(language, key);
}

void CLaunchMessageBox::ShowMessage(const std::string& titleKey, const std::string& message,
                                    const std::string& okKey, const std::string& cancelKey, Action onOk,
                                    Action onCancel, engine::TextAnchor alignment) {
  show(titleKey, message, okKey, cancelKey, std::move(onOk), std::move(onCancel), alignment);
}

void CLaunchMessageBox::ShowMessageOK(const std::string& titleKey, const std::string& message,
                                      const std::string& okKey, Action onOk, engine::TextAnchor alignment) {
  show(titleKey, message, okKey, {}, std::move(onOk), {}, alignment);
  if (m_CancelText) m_CancelText->set_text(std::string());
}

void CLaunchMessageBox::ShowMessageCancel(const std::string& titleKey, const std::string& message,
                                          const std::string& cancelKey, Action onCancel,
                                          engine::TextAnchor alignment) {
  show(titleKey, message, {}, cancelKey, {}, std::move(onCancel), alignment);
  if (m_OkText) m_OkText->set_text(std::string());
}

void CLaunchMessageBox::show(std::string titleKey, const std::string& message, std::string okKey,
                             std::string cancelKey, Action onOk, Action onCancel,
                             engine::TextAnchor alignment) {
  if (titleKey.empty()) titleKey = "PATCH_WND_TITLE_DOWNLOAD";
  if (okKey.empty()) okKey = "PATCH_WND_BTN_DOWNLOAD";
  if (cancelKey.empty()) cancelKey = "PATCH_WND_BTN_EXIT";
  if (m_TitleText) m_TitleText->set_text(GetLanguage_String(titleKey));
  if (m_MessageText) {
    m_MessageText->set_text(message);
    m_MessageText->set_alignment(alignment);
  }
  if (m_OkText) m_OkText->set_text(GetLanguage_String(okKey));
  if (m_CancelText) m_CancelText->set_text(GetLanguage_String(cancelKey));
  OnOkButtonClick = std::move(onOk);
  OnCancelButtonClick = std::move(onCancel);
  if (m_OkButton) m_OkButton->object()->SetActive(static_cast<bool>(OnOkButtonClick));
  if (m_CancelButton) m_CancelButton->object()->SetActive(static_cast<bool>(OnCancelButtonClick));
  object()->SetActive(true);
}

void CLaunchMessageBox::Close() { object()->SetActive(false); }

void CLaunchMessageBox::Init(const reflect::Ref<engine::Font>& font) {
  if (m_MessageText) m_MessageText->set_font(font);
  if (m_OkButton) m_OkButton->Init(font);
  if (m_CancelButton) m_CancelButton->Init(font);
}

void CLaunchMessageBox::OnEnable() {
  if (m_OkButton) m_OkButton->add_OnClick(ok_handler_);
  if (m_CancelButton) m_CancelButton->add_OnClick(cancel_handler_);
}

void CLaunchMessageBox::OnDisable() {
  if (m_OkButton) m_OkButton->remove_OnClick(ok_handler_);
  if (m_CancelButton) m_CancelButton->remove_OnClick(cancel_handler_);
}

void CLaunchMessageBox::OnDestroy() {
  if (m_MessageText) m_MessageText->set_font({});
  OnOkButtonClick = {};
  OnCancelButtonClick = {};
}

// Closed before the action runs, so that an action which shows a new message keeps it on screen.
void CLaunchMessageBox::on_ok(reflect::Ref<CLaunchButton>) {
  const Action action = OnOkButtonClick;
  Close();
  if (action) action();
}

void CLaunchMessageBox::on_cancel(reflect::Ref<CLaunchButton>) {
  const Action action = OnCancelButtonClick;
  Close();
  if (action) action();
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CLaunchMessageBox, engine::Component) {
  type.field("m_MessageText", &Self::m_MessageText);
  type.field("m_TitleText", &Self::m_TitleText);
  type.field("m_OkButton", &Self::m_OkButton);
  type.field("m_OkText", &Self::m_OkText);
  type.field("m_CancelButton", &Self::m_CancelButton);
  type.field("m_CancelText", &Self::m_CancelText);
  type.method("Close", &Self::Close);
  type.method("Init", &Self::Init);
  type.method("ShowMessage", &Self::ShowMessage);
  type.method("ShowMessageOK", &Self::ShowMessageOK);
  type.method("ShowMessageCancel", &Self::ShowMessageCancel);
  type.method("GetLanguage_String", &Self::GetLanguage_String);
}
