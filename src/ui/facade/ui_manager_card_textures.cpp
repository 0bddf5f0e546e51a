// Card faces in widgets, from the card-face texture manager. Each request carries an identifier of
// its own, which the manager hands back with the texture; answers may come inside the call (the
// texture is loaded) or when its category has loaded.
#include <functional>
#include <memory>

#include "engine/canvas/image.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/new_card_resource_manager.h"
#include "scene/render_objects/html_color.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

namespace {

using PictureRef = reflect::Ref<engine::Texture2D>;

// The answer is moved into the callback, which owns it for as long as the manager keeps the
// request. Callers must therefore capture by value whatever the answer needs, since it can run
// after they have returned.
void request(const std::string& path, const std::string& id,
             std::function<void(const std::string&, const PictureRef&)> answer) {
  NewCardResourceManager::Instance().GetTextureAsync(
      path, id,
      NewCardResourceManager::TextureCallback::from(
          [answer = std::move(answer)](std::string guid, PictureRef texture) { answer(guid, texture); }));
}

// An exception from a script's action is logged here and does not travel on into the texture
// manager that is delivering the answer. The texture is passed on untested, so the action has to
// cope with an empty one.
void hand_to(const UIManagerWebTextures::TextureAction& action, const PictureRef& texture) {
  if (!action) return;
  try {
    action(texture);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

/// The faces of one UpdateMat4Card call, filled as their answers are taken.
struct CardFaces {
  // Counts answers, not textures: an answer that brings an empty texture counts as well.
  int taken = 0;
  PictureRef background, content;
};

}  // namespace

// The identifier is new for each call and is ignored in the answer, so one call never outdates
// another.
void UIManagerWebTextures::GetCardTexture(const std::string& path, const TextureAction& action) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::GetCardTexture, path, action);
  request(path, Utilities::GetNewGUID(),
          [action](const std::string&, const PictureRef& texture) { hand_to(action, texture); });
}

void UIManagerWebTextures::GetCardTextureWithCheck(const std::string& path, const TextureAction& action) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::GetCardTextureWithCheck, path, action);
  request(path, Utilities::GetNewGUID(),
          [action](const std::string&, const PictureRef& texture) { hand_to(action, texture); });
}

// The two faces are requested and applied independently, so either may show before the other. The
// colour belongs to the content image alone.
void UIManagerWebTextures::UpdateCardTexture(const reflect::Value& imgBg, const reflect::Value& imgContext,
                                             const std::string& cardFrontBg,
                                             const std::string& cardFrontContent,
                                             const std::string& cardFrontColor) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::UpdateCardTexture, imgBg, imgContext, cardFrontBg,
                     cardFrontContent, cardFrontColor);
  engine::Color tint(1, 1, 1, 1);
  // An empty text skips the parser, and a text that cannot be parsed falls back to the same opaque
  // white.
  if (!cardFrontColor.empty()) tint = ParseHtmlColor(cardFrontColor).value_or(tint);
  // A widget that died meanwhile drops its answer: the handles see it destroyed.
  const auto background = facade::widget<engine::RawImage>(imgBg);
  const auto content = facade::widget<engine::RawImage>(imgContext);
  request(cardFrontBg, Utilities::GetNewGUID(), [background](const std::string&, const PictureRef& texture) {
    if (background) background->set_texture(texture);
  });
  request(cardFrontContent, Utilities::GetNewGUID(),
          [content, tint](const std::string&, const PictureRef& texture) {
            if (!content) return;
            // Texture and tint change together when the answer arrives; until then the widget
            // keeps its old face and its old colour.
            content->set_texture(texture);
            content->set_color(tint);
          });
}

// Both faces are put into one material, so nothing on the image changes until both answers have
// been taken.
void UIManagerWebTextures::UpdateMat4Card(const reflect::Value& img, const std::string& cardFrontBg,
                                          const std::string& cardFrontContent) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::UpdateMat4Card, img, cardFrontBg, cardFrontContent);
  const auto graphic = facade::widget<engine::Graphic>(img);
  if (!graphic) {
    D::LogError("img is null in UpdateMat4Card,front:" + cardFrontBg + ",content:" + cardFrontContent);
    return;
  }
  // Shared because each request below holds its own copy of the closure, and both copies must fill
  // the same pair and advance the same count, even after this method has returned.
  const auto faces = std::make_shared<CardFaces>();
  const auto take = [graphic, faces](PictureRef CardFaces::*slot, const PictureRef& texture) {
    (*faces).*slot = texture;
    // The first answer raises the count to 1 and leaves; the second raises it to 2 and goes on,
    // whichever face came first. The image is tested again because it may have been destroyed
    // during the wait.
    if (++faces->taken < 2 || !graphic) return;
    // The textures are set on a copy, so other graphics that use the same material keep their own
    // faces.
    auto copy = reflect::make<engine::Material>(*graphic->material());
    copy->SetTexture("_BackGroundTex", faces->background);
    copy->SetTexture("_DecoTex1", faces->content);
    graphic->set_material(copy);
    graphic->SetMaterialDirty();
  };
  // One pair of identifiers for the whole facade: a later call, on any image, outdates this one.
  _cardFrontBgGuid = Utilities::GetNewGUID();
  // The identifier is stored before the request is made, because an answer inside the call is
  // already compared with it. An outdated answer is not counted, so its call stays below 2 and
  // never touches the material.
  request(cardFrontBg, _cardFrontBgGuid, [take](const std::string& id, const PictureRef& texture) {
    if (id == _cardFrontBgGuid) take(&CardFaces::background, texture);
  });
  _cardFrontContentGuid = Utilities::GetNewGUID();
  request(cardFrontContent, _cardFrontContentGuid, [take](const std::string& id, const PictureRef& texture) {
    if (id == _cardFrontContentGuid) take(&CardFaces::content, texture);
  });
}

// The methods are registered on UIManager's type, so scripts reach them there and not under this
// struct. The two identifiers are exposed by address, so a script that writes them changes which
// answers UpdateMat4Card accepts.
void UIManagerWebTextures::describe_card_textures(reflect::TypeBuilder<UIManager>& type) {
  type.method("GetCardTexture", &GetCardTexture);
  type.method("GetCardTextureWithCheck", &GetCardTextureWithCheck);
  type.method("UpdateCardTexture", &UpdateCardTexture);
  type.method("UpdateMat4Card", &UpdateMat4Card);
  type.static_field("_cardFrontBgGuid", &_cardFrontBgGuid);
  type.static_field("_cardFrontContentGuid", &_cardFrontContentGuid);
}

}  // namespace VUSK::UI
