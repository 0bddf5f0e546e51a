// Script-facing and template-facing descriptions of particle systems. Modules are records: templates
// set them field by field; scripts copy one out, change it and assign it back.
// Curves and gradients are described in curve_registration.cpp.
#include "engine/particles/particle_system.h"
#include "reflect/builder.h"

// The strings in this file are the names scripts and templates use: changing one breaks content
// that spells the old name, while renaming the C++ enumerator alone does not.
VUSK_ENUM(engine::ParticleSystemSimulationSpace) {
  type.value("Local", engine::ParticleSystemSimulationSpace::Local);
  type.value("World", engine::ParticleSystemSimulationSpace::World);
}

VUSK_ENUM(engine::ParticleSystemShapeType) {
  type.value("Sphere", engine::ParticleSystemShapeType::Sphere);
  type.value("Hemisphere", engine::ParticleSystemShapeType::Hemisphere);
  type.value("Cone", engine::ParticleSystemShapeType::Cone);
  type.value("Box", engine::ParticleSystemShapeType::Box);
  type.value("Circle", engine::ParticleSystemShapeType::Circle);
}

VUSK_ENUM(engine::ParticleSystemOverlapAction) {
  type.value("Ignore", engine::ParticleSystemOverlapAction::Ignore);
  type.value("Kill", engine::ParticleSystemOverlapAction::Kill);
  type.value("Callback", engine::ParticleSystemOverlapAction::Callback);
}

// The four names pair up with the inside, outside, enter and exit fields of TriggerModule below.
VUSK_ENUM(engine::ParticleSystemTriggerEventType) {
  type.value("Inside", engine::ParticleSystemTriggerEventType::Inside);
  type.value("Outside", engine::ParticleSystemTriggerEventType::Outside);
  type.value("Enter", engine::ParticleSystemTriggerEventType::Enter);
  type.value("Exit", engine::ParticleSystemTriggerEventType::Exit);
}

VUSK_ENUM(engine::ParticleSystemStopBehavior) {
  type.value("StopEmittingAndClear", engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  type.value("StopEmitting", engine::ParticleSystemStopBehavior::StopEmitting);
}

// A plain value with no base, and with a default constructor so that scripts can make one from
// nothing. The two lifetimes are bound separately, so writing remainingLifetime leaves
// startLifetime as it was.
VUSK_CLASS(engine::ParticleSystem::Particle, void) {
  type.constructor<>();
  type.field("position", &Self::position);
  type.field("velocity", &Self::velocity);
  type.field("startLifetime", &Self::startLifetime);
  type.field("remainingLifetime", &Self::remainingLifetime);
  type.field("startSize", &Self::startSize);
  type.field("startColor", &Self::startColor);
  type.field("rotation", &Self::rotation);
  type.field("randomSeed", &Self::randomSeed);
}

// Scripts can build a burst from two, three or five values, but not from four. Even the longest
// form takes five values for six fields, so at least one field keeps its default until it is set
// by name.
VUSK_CLASS(engine::ParticleSystem::Burst, void) {
  type.constructor<>();
  type.constructor<float, int32_t>();
  type.constructor<float, int32_t, int32_t>();
  type.constructor<float, int32_t, int32_t, int32_t, float>();
  type.field("time", &Self::time);
  type.field("minCount", &Self::minCount);
  type.field("maxCount", &Self::maxCount);
  type.field("cycleCount", &Self::cycleCount);
  type.field("repeatInterval", &Self::repeatInterval);
  type.field("probability", &Self::probability);
}

// No constructor is described, unlike Particle and Burst, so a script starts from the record it
// reads out of a system's main field. This is also the one module without an enabled switch.
VUSK_CLASS(engine::ParticleSystem::MainModule, void) {
  type.field("duration", &Self::duration);
  type.field("loop", &Self::loop);
  type.field("startDelay", &Self::startDelay);
  type.field("startLifetime", &Self::startLifetime);
  type.field("startSpeed", &Self::startSpeed);
  type.field("startSize", &Self::startSize);
  type.field("startRotation", &Self::startRotation);
  type.field("startColor", &Self::startColor);
  type.field("gravityModifier", &Self::gravityModifier);
  type.field("simulationSpeed", &Self::simulationSpeed);
  type.field("maxParticles", &Self::maxParticles);
  type.field("playOnAwake", &Self::playOnAwake);
  type.field("simulationSpace", &Self::simulationSpace);
  // The multipliers are properties because each runs a getter and a setter, where the fields above
  // bind to a member directly. startDelay and startColor have no such shortcut, so a script
  // changes those fields themselves.
  type.property("startLifetimeMultiplier", &Self::startLifetimeMultiplier,
                &Self::set_startLifetimeMultiplier);
  type.property("startSpeedMultiplier", &Self::startSpeedMultiplier, &Self::set_startSpeedMultiplier);
  type.property("startSizeMultiplier", &Self::startSizeMultiplier, &Self::set_startSizeMultiplier);
  type.property("startRotationMultiplier", &Self::startRotationMultiplier,
                &Self::set_startRotationMultiplier);
  type.property("gravityModifierMultiplier", &Self::gravityModifierMultiplier,
                &Self::set_gravityModifierMultiplier);
}

VUSK_CLASS(engine::ParticleSystem::EmissionModule, void) {
  type.field("enabled", &Self::enabled);
  type.field("rateOverTime", &Self::rateOverTime);
  type.field("rateOverDistance", &Self::rateOverDistance);
  type.field("bursts", &Self::bursts);
  type.property("rateOverTimeMultiplier", &Self::rateOverTimeMultiplier, &Self::set_rateOverTimeMultiplier);
  type.property("rateOverDistanceMultiplier", &Self::rateOverDistanceMultiplier,
                &Self::set_rateOverDistanceMultiplier);
  // Scripts can reach bursts one entry at a time from here on, or as a whole list through the
  // bursts field. burstCount has a setter, unlike colliderCount in TriggerModule.
  type.property("burstCount", &Self::burstCount, &Self::set_burstCount);
  type.method("GetBurst", &Self::GetBurst);
  type.method("SetBurst", &Self::SetBurst);
}

VUSK_CLASS(engine::ParticleSystem::ShapeModule, void) {
  type.field("enabled", &Self::enabled);
  type.field("shapeType", &Self::shapeType);
  type.field("radius", &Self::radius);
  type.field("radiusThickness", &Self::radiusThickness);
  type.field("angle", &Self::angle);
  type.field("arc", &Self::arc);
  type.field("position", &Self::position);
  type.field("rotation", &Self::rotation);
  type.field("scale", &Self::scale);
  type.field("randomDirectionAmount", &Self::randomDirectionAmount);
}

VUSK_CLASS(engine::ParticleSystem::ColorOverLifetimeModule, void) {
  type.field("enabled", &Self::enabled);
  type.field("color", &Self::color);
}

VUSK_CLASS(engine::ParticleSystem::SizeOverLifetimeModule, void) {
  type.field("enabled", &Self::enabled);
  type.field("size", &Self::size);
  type.property("sizeMultiplier", &Self::sizeMultiplier, &Self::set_sizeMultiplier);
}

// The three axes are separate fields, so a template can set one and leave the others at their
// defaults.
VUSK_CLASS(engine::ParticleSystem::VelocityOverLifetimeModule, void) {
  type.field("enabled", &Self::enabled);
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.field("z", &Self::z);
  type.field("space", &Self::space);
}

VUSK_CLASS(engine::ParticleSystem::TrailModule, void) {
  type.field("enabled", &Self::enabled);
  type.field("ratio", &Self::ratio);
  type.field("lifetime", &Self::lifetime);
  type.field("minVertexDistance", &Self::minVertexDistance);
  type.field("widthOverTrail", &Self::widthOverTrail);
  type.field("colorOverTrail", &Self::colorOverTrail);
  type.field("inheritParticleColor", &Self::inheritParticleColor);
}

VUSK_CLASS(engine::ParticleSystem::TriggerModule, void) {
  type.field("enabled", &Self::enabled);
  type.field("inside", &Self::inside);
  type.field("outside", &Self::outside);
  type.field("enter", &Self::enter);
  type.field("exit", &Self::exit);
  type.field("colliders", &Self::colliders);
  type.field("callback", &Self::callback);
  // No setter is given, so a script cannot assign the count; it edits the colliders field or calls
  // SetCollider instead.
  type.property("colliderCount", &Self::colliderCount);
  type.method("SetCollider", &Self::SetCollider);
  type.method("GetCollider", &Self::GetCollider);
}

// Ties the records above together: the modules are bound as fields, actions as methods, and the
// running state is read through properties.
VUSK_CLASS(engine::ParticleSystem, engine::Component) {
  using engine::ParticleSystemStopBehavior;
  type.field("main", &Self::main);
  type.field("emission", &Self::emission);
  type.field("shape", &Self::shape);
  type.field("colorOverLifetime", &Self::colorOverLifetime);
  type.field("sizeOverLifetime", &Self::sizeOverLifetime);
  type.field("velocityOverLifetime", &Self::velocityOverLifetime);
  type.field("trails", &Self::trails);
  type.field("trigger", &Self::trigger);
  // Play() from a script means Play(true). The binding fills in the argument, so a change here
  // alters what existing scripts do.
  type.method("Play", &Self::Play).defaults(true);
  type.method("Pause", &Self::Pause).defaults(true);
  // Both arguments have defaults, in parameter order, so Stop() means Stop(true, StopEmitting),
  // even though StopEmittingAndClear is listed first in the enum. The enum default is handed over
  // as its int32_t value.
  type.method("Stop", &Self::Stop)
      .defaults(true, static_cast<int32_t>(ParticleSystemStopBehavior::StopEmitting));
  type.method("Clear", &Self::Clear).defaults(true);
  type.method("Emit", &Self::Emit);
  // The state flags and particleCount have no setters, so scripts influence them through the
  // methods above.
  type.property("isPlaying", &Self::isPlaying);
  type.property("isPaused", &Self::isPaused);
  type.property("isStopped", &Self::isStopped);
  type.property("isEmitting", &Self::isEmitting);
  type.property("particleCount", &Self::particleCount);
  // time is the one state property that scripts can also write.
  type.property("time", &Self::time, &Self::set_time);
  // The s_ functions are bound under plain names, so scripts never see the prefix. Collider does
  // the same with s_Raycast, which takes its ray by value and forwards to Raycast.
  type.method("GetParticles", &Self::s_GetParticles);
  type.method("SetParticles", &Self::s_SetParticles);
  type.method("GetTriggerParticles", &Self::s_GetTriggerParticles);
}
