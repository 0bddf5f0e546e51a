/*
 * Ties an image's material to the time its component is enabled, and passes select events on to
 * the scripts. OnEnable requests the material by path with the component as owner, and OnDisable
 * gives back the same path under the same owner, so m_MaterialPath must not change in between.
 */
#include "ui/widgets/material_and_select_components.h"

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"

using RoviraDezeri::Engine::ResourceManager;

void OnStartLoadMaterial::Awake() { m_Image = object()->GetComponent<engine::Image>(); }

void OnStartLoadMaterial::log_empty_path() const {
  // Every name from the root down, each followed by "/".
  std::string path;
  // Walks from the object up to the root and puts each name in front: "B" under "A" gives "B/",
  // then "A/B/".
  for (const engine::Transform* t = &transform(); t; t = t->parent())
    path.insert(0, (t->object() ? t->object()->name() : std::string()) + "/");
  D::LogError(reflect::Value("path is empty:  " + path));
}

void OnStartLoadMaterial::OnEnable() {
  if (!m_Image) return;
  if (m_MaterialPath.empty()) return log_empty_path();
  activeTag = true;
  m_Image->set_enabled(false);
  // The callback holds the image itself, so it needs nothing from the component when the material
  // arrives.
  const reflect::Ref<engine::Image> image = m_Image;
  ResourceManager::Instance()
      .GetAsset<engine::Material>(m_MaterialPath, reflect::Ref<OnStartLoadMaterial>(this))
      ->OnPromiseEvent(
          [image](const reflect::Ref<engine::Material>& material) {
            if (!image) return;
            image->set_enabled(true);
            image->set_material(material);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

void OnStartLoadMaterial::OnDisable() {
  if (m_MaterialPath.empty()) return log_empty_path();
  // activeTag stays false if OnEnable found no image or no path, so nothing is released that was
  // not requested.
  if (activeTag)
    ResourceManager::Instance().DestroyOrCancelAsset(m_MaterialPath, reflect::Ref<OnStartLoadMaterial>(this));
}

void OnUIHandler::OnSelect(reflect::Object&) {
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  // The scripts get the selected object; the event data is not passed on.
  if (notify && notify->OnUISelect) notify->OnUISelect(gameObject());
}

VUSK_CLASS(OnStartLoadMaterial, engine::Component) {
  type.field("m_MaterialPath", &Self::m_MaterialPath);
  type.field("activeTag", &Self::activeTag);
}

VUSK_CLASS(OnUIHandler, engine::Component) {}

VUSK_CLASS(OriginSortingInfo, engine::Component) {
  type.field("SortingOrder", &Self::SortingOrder);
  type.field("SortingLayerID", &Self::SortingLayerID);
}
