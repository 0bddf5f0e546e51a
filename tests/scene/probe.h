#pragma once
// A component that records its hooks and can act inside them, for the scene tests.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "reflect/builder.h"

namespace scenetest {

struct Record {
  std::vector<std::string> lines;
  std::string joined() const {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};
Record& record();

class Probe : public engine::Component {
 public:
  std::map<std::string, std::function<void(Probe&)>> act;  // hook name -> action inside it

  reflect::Ref<engine::SceneObject> target;
  reflect::Ref<Probe> buddy;
  std::vector<reflect::Ref<engine::Transform>> list;
  engine::Vector3 offset;
  int count = 0;
  std::string label;

  void Ping(std::string text) { record().lines.push_back(name() + ".Ping(" + text + ")"); }
  void Fail() { throw base::Failure("no luck"); }
  int secret() const { return secret_; }

  void Awake() override { hook("Awake"); }
  void OnEnable() override { hook("OnEnable"); }
  void Start() override { hook("Start"); }
  void Update() override { hook("Update"); }
  void LateUpdate() override { hook("LateUpdate"); }
  void FixedUpdate() override { hook("FixedUpdate"); }
  void OnDisable() override { hook("OnDisable"); }
  void OnDestroy() override { hook("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { hook(focus ? "Focus(true)" : "Focus(false)"); }

 private:
  VUSK_REFLECTED(Probe);
  void hook(const std::string& what) {
    record().lines.push_back(name() + "." + what);
    if (auto it = act.find(what); it != act.end()) it->second(*this);
  }
  int secret_ = 0;
};

/// Records only what it is asked by name; no frame hooks.
class Quiet : public engine::Component {};
class QuietChild : public Quiet {};

}  // namespace scenetest
