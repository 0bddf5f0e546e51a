/*
 * Lists card texture names in the constructor and looks textures up through the resource loads
 * registered for them. Nothing here starts a load: addTex records one under a name, and GetTexture
 * reads that load's Resource at the moment of the call, so a texture becomes available without a
 * second registration. CreateCardTable works apart from the table and needs CardTablePrefabNew to
 * be stored first.
 */
#include "fx/cards/card_res_manager.h"

#include "base/failure.h"
#include "engine/scene/instantiate.h"
#include "host/coroutine/waitable.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "scene/card_table.h"

namespace VUSK::Engine {

CardResManager& CardResManager::Inst() {
  static const reflect::Ref<CardResManager> inst = reflect::make<CardResManager>();  // for the process
  return *inst;
}

CardResManager::CardResManager() {
  // The list ends up with 94 names: 10 digits, 48 custom card names, 10 "card_" digits, 14 fronts
  // and functions, and 12 colour pairs.
  for (int digit = 0; digit <= 9; ++digit) TexNames.push_back(std::to_string(digit));
  // Sets 4 and 5 are left out, so 16 sets times 3 kinds give 48 names.
  for (const int set : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
    for (const char* kind : {"custom_card_back_face_", "custom_card_empty_back_", "custom_card_pile_"})
      TexNames.push_back(kind + std::to_string(set));
  for (int digit = 0; digit <= 9; ++digit) TexNames.push_back("card_" + std::to_string(digit));
  for (const char* name :
       {"card_front_Bg_R", "card_front_Bg_B", "card_front_Bg_G", "card_front_Bg_Y", "card_front_Bg_Black",
        "card_function_add2", "card_function_add4", "card_function_anticlockwise",
        "card_function_balloon_bombs", "card_function_superreverse", "card_function_stop",
        "card_function_trap", "card_function_trasformcorlor", "card_function_discardall"})
    TexNames.push_back(name);
  // Ordered pairs of two different colours: 4 first colours times 3 others make 12, and R_G and
  // G_R are separate textures.
  for (const char* pair :
       {"R_G", "R_B", "R_Y", "G_R", "G_B", "G_Y", "B_R", "B_G", "B_Y", "Y_R", "Y_G", "Y_B"})
    TexNames.push_back(std::string("card_function_double_discardall_") + pair);
}

void CardResManager::addTex(const std::string& texName,
                            std::shared_ptr<WaitForResourceLoad> waitForResource) {
  if (!texDic) texDic.emplace();
  // emplace leaves an existing entry untouched, so the earlier load is still in the table when the
  // failure is raised.
  if (!texDic->emplace(texName, std::move(waitForResource)).second)
    base::fail(base::FailureKind::Argument, "CardResManager.addTex: {} is registered already", texName);
}

reflect::Ref<engine::Texture> CardResManager::GetTexture(const std::string& texName) {
  if (!texDic) {
    texDic.emplace();
    return {};
  }
  const auto found = texDic->find(texName);
  // An unregistered name returns none quietly, while a registered one without a resource is logged
  // below.
  if (found == texDic->end()) return {};
  const auto& load = found->second;
  if (!load || !load->Resource) {
    D::LogErrorFormat(
        "Get texture({0}) failed in  CardResManager.GetTexture, WaitForResourceLoad.Resource is null!!!",
        {reflect::Value(texName)});
    return {};
  }
  return load->Resource.as<engine::Texture>();
}

reflect::Ref<CardTable> CardResManager::CreateCardTable() {
  const auto copy = engine::Instantiate(CardTablePrefabNew.live());
  return copy->GetComponent<CardTable>();
}

void CardResManager::Destroy(const reflect::Ref<engine::Texture>& tex) {
  if (tex) engine::Destroy(reflect::Ref<reflect::Object>(tex));
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CardResManager, reflect::Object) {
  type.static_property(
      "Inst", +[] { return reflect::Ref<Self>(&Self::Inst()); });
  type.static_field("CardTablePrefabNew", &Self::CardTablePrefabNew);
  type.property("TexNames", &Self::get_TexNames);
  type.method("GetTexture", &Self::GetTexture);
  type.method("CreateCardTable", &Self::CreateCardTable);
  type.method("Destroy", &Self::Destroy);
}
