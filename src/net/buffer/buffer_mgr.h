#pragma once
// The pool of send buffers: the main thread takes, the network thread gives back once sent.
#include <mutex>
#include <vector>

#include "net/buffer/buffer.h"

namespace VUSK::Engine::Common {

class CBufferMgr : public reflect::Object {
 public:
  static constexpr size_t kMaxWaiting = 32;

  static CBufferMgr& Inst();
  /// Main thread only. The most recently released buffer comes back first; a new one is
  /// DEFAULT_BUFFER_SIZE bytes, growing to MAX_BUFFER_SIZE.
  reflect::Ref<CBuffer> CreateBuffer();
  /// Any thread. Beyond kMaxWaiting waiting buffers the buffer is dropped; otherwise it is emptied
  /// and kept, with whatever capacity it has grown to.
  void ReleaseBuffer(reflect::Ref<CBuffer> buffer);

 private:
  std::vector<reflect::Ref<CBuffer>> m_Cache;
  std::vector<reflect::Ref<CBuffer>> m_ReleaseList;
  std::mutex m_Lock;
};

}  // namespace VUSK::Engine::Common
