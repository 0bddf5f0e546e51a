#pragma once
// The loading manager: a queue of level loads, run one after another.
#include <cstdint>
#include <list>
#include <string>

class CLoadingMgr {
 public:
  struct LoadingContext {
    std::string levelName;
    int32_t sceneId = -1;
    int32_t sceneType = -1;
    bool waitLoadingUI = false;
    bool noLoadingNeeded = false;  ///< the level is already the current one
  };

  /// Queues a load; it starts at once when nothing is ahead of it. `waitRes` is not used.
  static void LoadLevel(int32_t scene_id, const std::string& levelName, int32_t scene_type,
                        bool bwait_loading_ui, bool waitRes);
  /// Loads the level at the head of the queue: records it as current and, in the next frame, makes
  /// a scene of that name the active one (the empty name loads nothing); then starts the next load.
  static void LoadLevelInternalNew(const LoadingContext& context);

  static inline std::list<LoadingContext> m_LoadingQueue;
};
