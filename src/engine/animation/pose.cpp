/*
 * Blends animation curves into per-property slots and writes the results to a scene object's tree.
 * A frame runs begin_frame(), then begin_layer(), add() for each clip and end_layer() for each
 * layer, and last apply(). Clip bindings are resolved to properties through reflection once and
 * cached, and clips that animate the same property share its slot. Each slot keeps a weighted sum
 * and the share still unclaimed, so layers handled earlier take precedence over later ones.
 */
#include "engine/animation/pose.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_loader.h"
#include "reflect/value_stack.h"

namespace engine {

namespace {

// Reading is required as well as writing: find() reads the value to learn its kind, and apply()
// blends with it.
bool settable(const reflect::Member* m) {
  return m && m->readable() && m->writable() &&
         (m->kind == reflect::MemberKind::Field || m->kind == reflect::MemberKind::Property);
}

/// "m_LocalPosition" -> "localPosition": the serialised spelling of a script-facing name.
std::string script_spelling(std::string_view name) {
  if (name.size() < 3 || name.substr(0, 2) != "m_") return {};
  std::string out(name.substr(2));
  out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

// Tries the name as written, then the script spelling if that member is absent or can't be both
// read and written.
const reflect::Member* find_member(const reflect::TypeInfo& type, std::string_view name) {
  const reflect::Member* m = type.find(name);
  if (!settable(m)) {
    const std::string other = script_spelling(name);
    if (!other.empty()) m = type.find(other);
  }
  return settable(m) ? m : nullptr;
}

reflect::Value get(const reflect::Member& m, void* self) {
  reflect::ValueStack s;
  m.get(m.target, s, self);
  return s.top() ? s.at(1) : reflect::Value();
}

void set(const reflect::Member& m, void* self, reflect::Value value) {
  reflect::ValueStack s;
  s.push(std::move(value));
  m.set(m.setter, s, self, 1);
}

}  // namespace

// Resolves a binding in steps: node by path, component by type, member by name, then an optional
// part after the dot. On failure it returns nothing and `why` says which step failed.
std::optional<AnimatedProperty> AnimatedProperty::find(SceneObject& root, const CurveBinding& b,
                                                       std::string& why) {
  Transform* node = b.path.empty() ? &root.transform() : root.transform().Find(b.path);
  if (!node) {
    why = fmt::format("no node '{}' below '{}'", b.path, root.name());
    return std::nullopt;
  }
  SceneObject& object = *node->object();
  AnimatedProperty p;
  const bool whole_object = b.type == "GameObject" || b.type == "SceneObject";
  // The active flag has no member here; read() and write() go through activeSelf() and SetActive()
  // instead.
  if (whole_object && (b.property == "m_IsActive" || b.property == "active")) {
    p.owner_ = reflect::Ref<reflect::Object>(&object);
    p.leaf_ = Leaf::Active;
    return p;
  }
  const reflect::TypeInfo* type = nullptr;
  if (whole_object) {
    p.owner_ = reflect::Ref<reflect::Object>(&object);
    type = &object.type_info();
  } else {
    type = find_component_class(b.type);
    if (!type) {
      why = fmt::format("no component class '{}'", b.type);
      return std::nullopt;
    }
    p.owner_ = object.GetComponent(*type);
    if (!p.owner_) {
      why = fmt::format("'{}' has no {}", object.name(), b.type);
      return std::nullopt;
    }
    // Uses the component's own type rather than the one named, so that fields of a derived class
    // are found too.
    type = &p.owner_->type_info();
  }
  // "m_LocalPosition.x" splits into the member "m_LocalPosition" and the part "x". Without a dot,
  // substr takes the whole name.
  const size_t dot = b.property.find('.');
  const std::string_view name = std::string_view(b.property).substr(0, dot);
  p.member_ = find_member(*type, name);
  if (!p.member_) {
    why = fmt::format("{} has no writable field '{}'", type->name(), name);
    return std::nullopt;
  }
  reflect::Value value = get(*p.member_, p.owner_.get());
  if (dot != std::string::npos) {
    const std::string_view part = std::string_view(b.property).substr(dot + 1);
    const reflect::TypeInfo* holder = p.member_->value_type;
    if (!holder || holder->kind() != reflect::TypeKind::Value ||
        value.kind() != reflect::Value::Kind::Boxed) {
      why = fmt::format("{}.{} has no parts", type->name(), name);
      return std::nullopt;
    }
    p.part_ = holder->find(part);
    if (!p.part_ || p.part_->kind != reflect::MemberKind::Field || !p.part_->writable()) {
      why = fmt::format("{}.{} has no part '{}'", type->name(), name, part);
      return std::nullopt;
    }
    value = get(*p.part_, value.as_boxed()->data());
  }
  // The kind of the current value fixes how write() converts the curve's float from then on.
  switch (value.kind()) {
    case reflect::Value::Kind::Number:
      p.leaf_ = Leaf::Number;
      return p;
    case reflect::Value::Kind::Integer:
      p.leaf_ = Leaf::Integer;
      return p;
    case reflect::Value::Kind::Bool:
      p.leaf_ = Leaf::Bool;
      return p;
    default:
      why = fmt::format("{}.{} is not a number or a flag", type->name(), b.property);
      return std::nullopt;
  }
}

float AnimatedProperty::read() const {
  if (leaf_ == Leaf::Active) return static_cast<SceneObject*>(owner_.get())->activeSelf() ? 1.f : 0.f;
  reflect::Value value = get(*member_, owner_.get());
  if (part_) value = get(*part_, value.as_boxed()->data());
  switch (value.kind()) {
    case reflect::Value::Kind::Number:
      return static_cast<float>(value.as_number());
    case reflect::Value::Kind::Integer:
      return static_cast<float>(value.as_int());
    case reflect::Value::Kind::Bool:
      return value.as_bool() ? 1.f : 0.f;
    default:
      return 0;
  }
}

void AnimatedProperty::write(float v) const {
  if (leaf_ == Leaf::Active) {
    auto* object = static_cast<SceneObject*>(owner_.get());
    // Calls SetActive only on a change, not on every frame. Exactly 0.5 counts as inactive.
    if (object->activeSelf() != (v > 0.5f)) object->SetActive(v > 0.5f);
    return;
  }
  reflect::Value leaf;
  switch (leaf_) {
    case Leaf::Integer:  // clamped as outside values are
      // The bounds lie just inside the int64 range, about 9.22e18, so a huge curve value doesn't
      // overflow the cast.
      leaf = static_cast<int64_t>(std::clamp(std::round(double{v}), -9.2e18, 9.2e18));
      break;
    case Leaf::Bool:
      leaf = v > 0.5f;
      break;
    default:
      leaf = v;
  }
  if (!part_) return set(*member_, owner_.get(), std::move(leaf));
  // For a part, the whole value is read, changed and set again, so animating x leaves y and z as
  // they are now.
  reflect::Value whole = get(*member_, owner_.get());
  set(*part_, whole.as_boxed()->data(), std::move(leaf));
  set(*member_, owner_.get(), std::move(whole));
}

void Pose::set_root(SceneObject* root) {
  if (root == root_) return;
  root_ = root;
  rebind();
}

// The three go together: by_key_ and clips_ both hold indices into slots_, which would point at
// wrong slots if one of them survived.
void Pose::rebind() {
  slots_.clear();
  by_key_.clear();
  clips_.clear();
}

// Gives the slot index of each of the clip's bindings, in order. The result is kept until the
// clip's version changes. The Ref stored with it keeps the clip alive, so that its address, used
// as the key, can't pass to another clip meanwhile.
const Pose::Bound& Pose::bound(const AnimationClip& clip) {
  Bound& b = clips_[&clip];
  if (b.version == clip.version() && b.clip) return b;
  b.clip = reflect::Ref<AnimationClip>(const_cast<AnimationClip*>(&clip));
  b.version = clip.version();
  b.slots.clear();
  for (const CurveBinding& binding : clip.bindings()) {
    const std::string key = binding.key();
    // A new key gets the index the next slot will have; a known one gives the existing slot, which
    // is how two clips come to blend on one property.
    auto [at, added] = by_key_.try_emplace(key, static_cast<int>(slots_.size()));
    if (added) {
      Slot& slot = slots_.emplace_back();
      std::string why;
      // A binding that can't be resolved keeps an empty slot, so that b.slots stays in step with
      // the bindings and the warning isn't repeated for the same key until rebind().
      slot.property = AnimatedProperty::find(*root_, binding, why);
      if (!slot.property)
        Log::write(LogType::Warning, fmt::format("animation on '{}': {} ({})", root_->name(), why, key));
    }
    b.slots.push_back(at->second);
  }
  return b;
}

void Pose::begin_frame() {
  for (Slot& s : slots_) {
    s.sum = 0;
    s.left = 1;
    s.in_layer = 0;
    s.touched = false;
  }
}

void Pose::begin_layer(float layer_weight) {
  layer_weight_ = std::clamp(layer_weight, 0.f, 1.f);
  layer_touched_.clear();
}

void Pose::add(const AnimationClip& clip, float clip_time, float weight) {
  // Written as !(weight > 0) so that a NaN weight is turned away too.
  if (!(weight > 0) || layer_weight_ <= 0 || !root_) return;
  const Bound& b = bound(clip);
  const auto& bindings = clip.bindings();
  for (size_t i = 0; i < bindings.size(); ++i) {
    Slot& slot = slots_[static_cast<size_t>(b.slots[i])];
    if (!slot.property || !bindings[i].curve) continue;
    // Added weights are positive and end_layer() sets in_layer back to 0, so 0 means first touch
    // in this layer and the index is listed once.
    if (slot.in_layer == 0) layer_touched_.push_back(b.slots[i]);
    // `left` doesn't change until end_layer(), so the clips of one layer all scale by the same
    // share whatever their order.
    slot.sum += slot.left * layer_weight_ * weight * bindings[i].curve->Evaluate(clip_time);
    slot.in_layer += weight;
    slot.touched = true;
  }
}

void Pose::end_layer() {
  for (int index : layer_touched_) {
    Slot& slot = slots_[static_cast<size_t>(index)];
    // With layer weight 0.5 and clip weights 0.25 and 0.75, in_layer is 1 and `left` falls from 1
    // to 0.5, which is all the next layer can claim. The min keeps `left` from going negative when
    // the weights add up to more than 1.
    slot.left *= 1 - layer_weight_ * std::min(slot.in_layer, 1.f);
    slot.in_layer = 0;
  }
  layer_touched_.clear();
}

void Pose::apply() {
  for (Slot& slot : slots_) {
    if (!slot.touched || !slot.property || !slot.property->alive()) continue;
    const float left = slot.left > 1e-6f ? slot.left : 0;
    // The unclaimed share keeps the property's current value. A clip value of 20 at weight 0.5
    // gives a sum of 10; over a current 10 the result is 10 + 0.5 * 10 = 15. A share of 1e-6 or
    // less is treated as rounding and skips the read.
    slot.property->write(left > 0 ? slot.sum + left * slot.property->read() : slot.sum);
  }
}

}  // namespace engine
