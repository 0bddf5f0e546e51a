#include "platform/crash/sentry_sdk_reporter.h"

#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

reflect::Ref<SentrySdkReporter> SentrySdkReporter::Instance() {
  if (_instance && _instance->object()) return _instance;
  _instance = reflect::Ref<SentrySdkReporter>(static_cast<SentrySdkReporter*>(
      engine::SceneObject::FindObjectOfType(reflect::type_of<SentrySdkReporter>()).get()));
  return _instance;
}

void SentrySdkReporter::Awake() {
  _sentrySdk = object()->GetComponent<CrashReportSdk>();
  if (_sentrySdk) _sentrySdk->set_version(engine::Application::current().version);
}

void SentrySdkReporter::ReportLuaError(const std::string& stackTrace) {
  try {
    if (!_sentrySdk) {
      D::LogError(reflect::Value("SentrySdkReporter: no crash-report SDK component on " + name()));
      return;
    }
    _sentrySdk->CaptureMessage(stackTrace);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

VUSK_CLASS(SentrySdkReporter, engine::Component) {
  type.static_property("Instance", &Self::Instance);
  type.method("ReportLuaError", &Self::ReportLuaError);
}
