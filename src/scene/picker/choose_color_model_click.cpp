/*
 * Runs a picker of four coloured models, from their entrance to the spread of the chosen colour
 * over the other three. Start wires up the models and plays their entrance, and touches reach
 * IsTouchModel through the inherited dispatch. OnModelClick starts the click animation; when its
 * delay ends, PlayChangeColorAnim schedules the spread steps and, last, the removal of the whole
 * object. Each wait is a coroutine whose handle sits in a Tick member, so that a new sequence or
 * the teardown can stop it. Two flags, one for choosing and one for changing, keep a second choice
 * from starting meanwhile.
 */
#include "scene/picker/choose_color_model_click.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "engine/animation/animation.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/config/layer_define.h"
#include "reflect/builder.h"
#include "scene/render_objects/render_object_tag.h"

namespace {

// After every update and before the UI rebuild, beside the card table's handler.
constexpr int kPickerDispatchOrder = -200;
// Position i here goes with suffix i in index_of_suffix, with renderObjects[i] and with
// VYKColorIndex(i + 1). Reordering one list alone would animate the wrong model.
constexpr const char* kModelRoots[] = {"LocalTransform/RedRoot", "LocalTransform/YellowRoot",
                                       "LocalTransform/GreenRoot", "LocalTransform/BlueRoot"};

int32_t outline_light_layer() { return VUSK::Engine::LayerDefine::Get().Effect_OutlineLight; }

/// The model index a collider name ends with, or -1.
int32_t index_of_suffix(const std::string& name) {
  const char* suffixes[] = {ChooseColorModelClick::Red_Suffix, ChooseColorModelClick::Yellow_Suffix,
                            ChooseColorModelClick::Green_Suffix, ChooseColorModelClick::Blue_Suffix};
  for (int32_t i = 0; i < 4; ++i)
    if (name.ends_with(suffixes[i])) return i;
  return -1;
}

/// The first skinned renderer on the model's "body01" or an active descendant.
reflect::Ref<engine::SkinnedMeshRenderer> body_renderer(const engine::SceneObject* main) {
  engine::Transform* body = main ? main->transform().Find(ChooseColorModelClick::BODY_NAME) : nullptr;
  return body ? body->parent_object()->GetComponentInChildren<engine::SkinnedMeshRenderer>() : nullptr;
}

}  // namespace

void ChooseColorModelClick::Start() {
  m_ChangeColorTick = {};
  m_CacheMatArray = {};
  renderObjects.assign(4, nullptr);
  for (int32_t i = 0; i < 4; ++i) {
    engine::Transform* root = transform().Find(kModelRoots[i]);
    if (!root) continue;
    engine::SceneObject* root_object = root->parent_object();
    const auto render_object = root_object->AddComponent<CRenderObject>();
    // Stored before the animation check, so a model without an Animation still has an entry, but
    // Start leaves its m_MainObject unset. Code that uses m_MainObject therefore checks it for
    // null.
    renderObjects[i] = render_object;
    const auto animation = root_object->GetComponentInChildren<engine::Animation>();
    if (!animation) continue;  // a template error: the model cannot play
    const reflect::Ref<engine::SceneObject> main = animation->gameObject();
    render_object->InitAnimation(main, "");
    // A separate copy of the starting material, made before any spread replaces it;
    // ResetChangeColorModelEffect applies it again. It stays null when the model has no body
    // renderer or no material.
    if (const auto renderer = body_renderer(main.get()); renderer && renderer->sharedMaterial())
      m_CacheMatArray[i] = reflect::make<engine::Material>(*renderer->sharedMaterial());
    render_object->m_MainObject = main;
    // Hidden until the coroutine in PlayBornAnim shows it a frame later.
    main->SetActive(false);
  }
  // IsTouchModel finds nothing until this is set.
  m_Camera = engine::Camera::main();
  PlayBornAnim();
}

void ChooseColorModelClick::OnEnable() {
  // The callback captures this component, so OnDisable has to take it out again. A handle of -1
  // means none is registered.
  dispatch_callback_ = engine::World::get().add_render_callback([this] { Dispatch(); }, kPickerDispatchOrder);
}

void ChooseColorModelClick::OnDisable() {
  // The world may already be gone at this point, and then there is no callback list to remove
  // from.
  if (engine::World* world = engine::World::current(); world && dispatch_callback_ >= 0)
    world->remove_render_callback(dispatch_callback_);
  dispatch_callback_ = -1;
}

// The pending steps call back into this object, so they must not outlive it.
void ChooseColorModelClick::OnDestroy() {
  DestroyAllChangeColorTick();
  DestoryClickTick();
  StopTick(m_HideChangeColorModelEffectTick);
}

// The inherited walk over the frame's touches calls back into IsTouchModel on a finger down and on
// a tap.
void ChooseColorModelClick::Dispatch() { DispatchTouches(); }

void ChooseColorModelClick::PlayBornAnim() {
  for (const auto& render_object : renderObjects) {
    if (!render_object) continue;
    const reflect::Ref<engine::SceneObject> main = render_object->m_MainObject;
    // The object is passed as a parameter and not captured: the lambda is a temporary that is gone
    // when the coroutine resumes, whereas parameters are kept in the coroutine's own frame. The
    // check after the wait covers a model without a main object.
    StartCoroutine([](reflect::Ref<engine::SceneObject> shown) -> engine::Step {
      co_await engine::NextFrame{};
      if (shown) shown->SetActive(true);
    }(main));
    render_object->DoAni(Tbl_BornAnim, false, 0, 0, 1, true, outline_light_layer());
  }
}

void ChooseColorModelClick::OnModelClick(const std::string& name) {
  const int32_t index = index_of_suffix(name);
  // A name without a colour suffix, or a colour whose root the template lacks, is dropped before
  // any running step is cancelled.
  if (index < 0 || !renderObjects[index]) return;
  DestoryClickTick();
  DestroyAllChangeColorTick();
  PlayClickAnim(index);
}

reflect::Ref<CRenderObject> ChooseColorModelClick::ModelAt(int32_t index) const {
  if (index < 0 || index >= 4) {
    engine::Debug::LogError(base::compose("illegal index:{0}", index));
    return nullptr;
  }
  // Can be null even for a valid index, when Start did not find that root.
  return renderObjects[index];
}

void ChooseColorModelClick::PlayClickAnim(int32_t index) {
  // The choosing flag covers the time from the click to PlayChangeColorAnim, and the changing flag
  // the time from there to the end of the loop.
  if (changing_color_model_ || choosing_color_) return;
  choosing_color_ = true;
  const auto render_object = ModelAt(index);
  if (!render_object) {
    engine::Debug::LogError(base::compose("renderObject is null! index:{0}", index));
    return;
  }
  render_object->DoAni(Tbl_ClickAnim, false, DefaultAniDelay, 0, 1, true, outline_light_layer());
  const float clip = render_object->GetAniFrameTime(Tbl_ClickAnim);
  if (clip <= 0) return;  // nothing to wait for: the scripts clear ChoosingColor to try again
  // ChangeColorFrame counts frames at 30 per second, so 15 means 0.5 s. Values below 1 wait for
  // the full length of the click clip.
  const float delay = ChangeColorFrame >= 1 ? float(ChangeColorFrame) / 30.f : clip;
  // Cut down to whole milliseconds: 10 frames are 0.3333 s and wait 0.333 s.
  const float whole_ms = std::floor(delay * 1000.f);
  m_ClickTick = BeginCountDown(whole_ms / 1000.f, [this, index] {
    PlayChangeColorAnim(VYKColorIndex(index + 1));
    m_ClickTick = nullptr;  // this step ends with its action
  });
}

void ChooseColorModelClick::PlayChangeColorAnim(VYKColorIndex colour) {
  choosing_color_ = false;
  const int32_t c = int32_t(colour);
  // Both times are in milliseconds. With a Tbl_Duration of 0.5, one is 500 and loop is 1600, so
  // the spreads are due at 0, 0.5 and 1 s and the end at 1.6 s.
  const float one = float(GetOneDuration());
  const float loop = float(GetOneLoopTime());
  DestroyAllChangeColorTick();
  changing_color_model_ = true;
  // HideEffect runs only if the changing flag is still set when this fires. Slot 3 below waits
  // equally long and clears that flag, so it matters which of the two runs first.
  m_HideChangeColorModelEffectTick = BeginCountDown(loop / 1000.f, [this] {
    if (changing_color_model_) HideEffect();
    m_HideChangeColorModelEffectTick = nullptr;
  });
  // Fetched once and handed to all three steps, so each model gets the look of the chosen one. If
  // it stays null, the steps only play their animations.
  reflect::Ref<engine::Material> source;
  if (const auto chosen = ModelAt(c - 1))
    if (const auto renderer = body_renderer(chosen->m_MainObject.get())) source = renderer->material();
  for (int32_t slot = 0; slot < 3; ++slot) {
    // Walks the other three colours in a circle and never reaches the chosen one: c = 3 gives 4, 1
    // and 2.
    const auto other = VYKColorIndex((c + slot) % 4 + 1);
    m_ChangeColorTick[slot] = BeginCountDown(float(slot) * one / 1000.f,
                                             [this, other, slot, source] { Spread(other, slot, source); });
  }
  // The fourth slot spreads nothing; it marks the end of the change so that a new choice is
  // accepted.
  m_ChangeColorTick[3] = BeginCountDown(loop / 1000.f, [this] {
    m_ChangeColorTick[3] = nullptr;
    changing_color_model_ = false;
  });
}

void ChooseColorModelClick::Spread(VYKColorIndex colour, int32_t slot,
                                   reflect::Ref<engine::Material> source) {
  m_ChangeColorTick[slot] = nullptr;  // this step ends with its action
  const auto render_object = renderObjects[int32_t(colour) - 1];
  if (!render_object) return;
  if (source) SetMaterialTexture(render_object, source);
  int32_t layer = 0;
  size_t from = 0;
  // Plays each piece of a list separated by semicolons, numbering only the pieces played: "a;;b"
  // plays a with 0 and b with 1. After the last piece, find returns npos, the clamp makes end the
  // string's size, and from moves past it, which ends the loop.
  while (from < Tbl_ChangeColorAnim.size()) {
    const size_t end = std::min(Tbl_ChangeColorAnim.find(';', from), Tbl_ChangeColorAnim.size());
    if (end > from)
      render_object->DoAni(Tbl_ChangeColorAnim.substr(from, end - from), false, DefaultAniDelay, 0, 1, true,
                           layer++);
    from = end + 1;
  }
}

void ChooseColorModelClick::SetMaterialTexture(const reflect::Ref<CRenderObject>& renderObject,
                                               const reflect::Ref<engine::Material>& material) {
  const engine::SceneObject* main = renderObject ? renderObject->m_MainObject.get() : nullptr;
  engine::Transform* body = main ? main->transform().Find(BODY_NAME) : nullptr;
  if (!body) {
    engine::Debug::Log("ChooseColorModelClick: no body01 on the model");
    return;
  }
  // A reset passes null here for a model whose starting material was never cached; its renderers
  // then keep what they have.
  if (!material) return;
  // One copy serves all the body's renderers, so the material passed in is not itself assigned to
  // this model.
  const auto copy = reflect::make<engine::Material>(*material);
  for (const auto& renderer : body->parent_object()->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
    if (!renderer) {
      engine::Debug::Log("ChooseColorModelClick: a body renderer is gone");
      continue;
    }
    renderer->set_sharedMaterial(copy);
  }
  copy->SetTexture("_MainTex", material->get_mainTexture());
}

// Sets the flags to the one combination that HideChangeColorModelEffect lets through, not changing
// and effect present, so the teardown goes ahead even in the middle of a change.
void ChooseColorModelClick::HideEffect() {
  changing_color_model_ = false;
  change_color_model_effect_exist_ = true;
  HideChangeColorModelEffect();
}

void ChooseColorModelClick::HideChangeColorModelEffect() {
  if (changing_color_model_ || !change_color_model_effect_exist_) return;
  DestroyAllChangeColorTick();
  StopTick(m_HideChangeColorModelEffectTick);
  DestoryClickTick();
  changing_color_model_ = change_color_model_effect_exist_ = false;
  // Takes the whole picker with it, not just the effect. OnDestroy stops the same steps again,
  // which does nothing once the handles are null.
  engine::Destroy(gameObject());
}

// Unlike the hide path, this keeps the object alive: it stops the spread, puts the cached starting
// materials back and clears the current animation name, so the models can be used again.
void ChooseColorModelClick::ResetChangeColorModelEffect() {
  DestroyAllChangeColorTick();
  StopTick(m_HideChangeColorModelEffectTick);
  changing_color_model_ = change_color_model_effect_exist_ = false;
  for (int32_t i = 0; i < 4; ++i) {
    if (!renderObjects[i]) continue;
    SetMaterialTexture(renderObjects[i], m_CacheMatArray[i]);
    renderObjects[i]->SetCurAniName("");
  }
}

void ChooseColorModelClick::DestroyAllChangeColorTick() {
  for (Tick& tick : m_ChangeColorTick) StopTick(tick);
}

void ChooseColorModelClick::DestoryClickTick() { StopTick(m_ClickTick); }

// The argument has no influence on the result; its registration below gives it a default of 0, so
// reflection callers may omit it. A Tbl_Duration of 0.25 gives 250 ms.
uint32_t ChooseColorModelClick::GetOneDuration(int32_t) const {
  return uint32_t(std::lround(Tbl_Duration * 1000.f));
}

// The third spread is due after two durations, which leaves 600 ms for it before the loop ends: 2
// * 500 + 600 = 1600.
uint32_t ChooseColorModelClick::GetOneLoopTime() const { return 2 * GetOneDuration() + 600; }

engine::Step ChooseColorModelClick::CountDown(float seconds, std::function<void()> action) {
  // Because the test is >=, even 0 seconds waits at least one frame. The caller has then stored
  // its Tick before the action sets it to null; otherwise the finished handle would overwrite that
  // null. With 0.02 s frames, 0.05 s goes to 0.03, 0.01 and -0.01, so the action follows after
  // three waits.
  while (seconds >= 0) {
    seconds -= engine::Time::current().delta_time();
    co_await engine::NextFrame{};
  }
  action();
}

ChooseColorModelClick::Tick ChooseColorModelClick::BeginCountDown(float seconds,
                                                                  std::function<void()> action) {
  return StartCoroutine(CountDown(seconds, std::move(action)));
}

// Takes the handle by reference so that it ends up null, which makes repeated stops harmless to
// call. Steps that finish clear their own handle for the same reason.
void ChooseColorModelClick::StopTick(Tick& tick) {
  if (tick) StopCoroutine(tick);
  tick = nullptr;
}

bool ChooseColorModelClick::IsTouchModel(engine::Vector2 position, std::string& name) const {
  if (position.x < 0 || position.y < 0 || position.x > float(engine::Screen::width()) ||
      position.y > float(engine::Screen::height()) || !m_Camera)
    return false;
  const engine::Ray ray = m_Camera->ScreenPointToRay({position.x, position.y, 0});
  // The length is the camera's clip range, for example 100 - 0.5 = 99.5, and only layers in its
  // culling mask are tested.
  auto hits = engine::Physics::RaycastAll(ray, m_Camera->farClipPlane - m_Camera->nearClipPlane,
                                          m_Camera->cullingMask);
  // The loop below returns at the first match, so the nearest hit has to come first.
  std::stable_sort(hits.begin(), hits.end(), [](const engine::RaycastHit& a, const engine::RaycastHit& b) {
    return a.distance < b.distance;
  });
  for (const engine::RaycastHit& hit : hits) {
    engine::SceneObject* object = hit.collider->object();
    // Colliders without a colour suffix and inactive ones are looked through. An active one with a
    // suffix but no tag ends the search instead, so it hides any model behind it. The name is
    // written only on success.
    if (index_of_suffix(object->name()) < 0 || !object->activeInHierarchy()) continue;
    // Both kinds of tag, penalty and colour card, mark a model.
    if (!object->GetComponent<CRenderObjectTag>()) return false;
    name = object->name();
    return true;
  }
  return false;
}

VUSK_ENUM(VYKColorIndex) {
  type.value("None", VYKColorIndex::None);
  type.value("Red", VYKColorIndex::Red);
  type.value("Yellow", VYKColorIndex::Yellow);
  type.value("Green", VYKColorIndex::Green);
  type.value("Blue", VYKColorIndex::Blue);
}

VUSK_CLASS(ChooseColorModelClick, engine::Component) {
  type.constructor<>();
  type.static_field("fMoveDeltaMagValue", &Self::fMoveDeltaMagValue);
  type.field("fingerInfos", &Self::fingerInfos);
  type.field("m_DragXFactor", &Self::m_DragXFactor);
  type.field("m_DragZFactor", &Self::m_DragZFactor);
  type.field("nonFromUITouchFingerId", &Self::nonFromUITouchFingerId);
  type.field("yesFromUITouchFingerId", &Self::yesFromUITouchFingerId);
  type.field("m_Camera", &Self::m_Camera);
  type.field("renderObjects", &Self::renderObjects);
  type.constant("Red_Suffix", std::string(Self::Red_Suffix));
  type.constant("Yellow_Suffix", std::string(Self::Yellow_Suffix));
  type.constant("Green_Suffix", std::string(Self::Green_Suffix));
  type.constant("Blue_Suffix", std::string(Self::Blue_Suffix));
  type.constant("BODY_NAME", std::string(Self::BODY_NAME));
  type.field("ChangeColorFrame", &Self::ChangeColorFrame);
  type.field("DefaultAniDelay", &Self::DefaultAniDelay);
  type.field("Tbl_Duration", &Self::Tbl_Duration);
  // Start already plays this one, so a value set later shows only when PlayBornAnim is called
  // again.
  type.field("Tbl_BornAnim", &Self::Tbl_BornAnim);
  type.field("Tbl_ClickAnim", &Self::Tbl_ClickAnim);
  type.field("Tbl_ChangeColorAnim", &Self::Tbl_ChangeColorAnim);
  // Writable, unlike the two state properties after it, because scripts clear it when the click
  // clip has no length.
  type.property("ChoosingColor", &Self::get_ChoosingColor, &Self::set_ChoosingColor);
  type.property("ChangingColorModel", &Self::get_ChangingColorModel);
  type.property("ChangeColorModelEffectExist", &Self::get_ChangeColorModelEffectExist);
  type.method("OnModelClick", &Self::OnModelClick);
  type.method("PlayBornAnim", &Self::PlayBornAnim);
  type.method("PlayClickAnim", &Self::PlayClickAnim);
  type.method("PlayChangeColorAnim", &Self::PlayChangeColorAnim);
  type.method("HideEffect", &Self::HideEffect);
  type.method("HideChangeColorModelEffect", &Self::HideChangeColorModelEffect);
  type.method("ResetChangeColorModelEffect", &Self::ResetChangeColorModelEffect);
  type.method("DestroyAllChangeColorTick", &Self::DestroyAllChangeColorTick);
  type.method("DestoryClickTick", &Self::DestoryClickTick);
  type.method("SetMaterialTexture", &Self::SetMaterialTexture);
  type.method("GetOneDuration", &Self::GetOneDuration).defaults(0);
  type.method("GetOneLoopTime", &Self::GetOneLoopTime);
  type.method("GetAfterClickDelay", &Self::GetAfterClickDelay);
  type.method("GetAfterLoopShowTime", &Self::GetAfterLoopShowTime);
  type.method("GetFingerInfo", &Self::GetFingerInfo);
  type.method("OnFingerDown", &Self::OnFingerDown);
  type.method("OnFingerMove", &Self::OnFingerMove);
  type.method("OnFingerUp", &Self::OnFingerUp);
  type.method("FixTouchDelta", &Self::FixTouchDelta);
}
