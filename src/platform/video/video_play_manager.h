#pragma once
// Looping, silent videos from the downloaded media folder shown on ordinary UI images. Each image
// gets a VideoEntity holding its player, render texture and material; the scripts start and end them.
#include <string>

#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/scene/component.h"
#include "engine/video/video_player.h"

class VideoEntity : public engine::Component {
 public:
  reflect::Ref<engine::VideoPlayer> videoPlayer;
  reflect::Ref<engine::Image> _img;
  reflect::Ref<engine::RenderTexture> rt;
  reflect::Ref<engine::Material> rtMat;
  int32_t _width = 0, _height = 0;
  /// The running load step, or none.
  reflect::Ref<engine::StepHandle> loadStep;

  /// Sets the image, texture, material and player up and starts a new load step of `url`.
  void Load(const reflect::Ref<engine::Image>& image, const reflect::Ref<engine::Material>& material,
            const std::string& url, int32_t width, int32_t height);

 private:
  engine::Step LoadStep(std::string url);
};

class VideoPlayManager : public engine::Component {
 public:
  /// The live instance, from its first frame on.
  static reflect::Ref<VideoPlayManager> get_Inst() { return _inst; }

  reflect::Ref<engine::Shader> rtShader;

  void LoadVideo(const reflect::Ref<engine::Image>& image, const std::string& videoPath, int32_t width,
                 int32_t height);
  void LoadVideoByMaterial(const reflect::Ref<engine::Image>& image,
                           const reflect::Ref<engine::Material>& material, const std::string& videoPath,
                           int32_t width, int32_t height);
  void DestroyVideo(const reflect::Ref<engine::SceneObject>& sceneObject);

  void Start() override;
  void OnDestroy() override;

 private:
  static inline reflect::Ref<VideoPlayManager> _inst;
};
