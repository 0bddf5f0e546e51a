/*
 * Recycles byte buffers between a taking thread and releasing threads through two lists. Releases
 * go to m_ReleaseList under the lock; takes come from m_Cache without it, and only an empty cache
 * makes the taker lock and swap the lists. Taking from a second thread would therefore race on
 * m_Cache.
 */
#include "net/buffer/buffer_mgr.h"

#include "reflect/builder.h"

namespace VUSK::Engine::Common {

CBufferMgr& CBufferMgr::Inst() {
  // The static handle keeps the pool alive after the first call.
  static const reflect::Ref<CBufferMgr> inst = reflect::make<CBufferMgr>();
  return *inst;
}

reflect::Ref<CBuffer> CBufferMgr::CreateBuffer() {
  if (m_Cache.empty()) {
    std::lock_guard hold(m_Lock);
    // The whole list changes hands at once, which keeps the lock short. After releases A, B, C the
    // takes give C, B, A; a D released in between waits until the cache is empty again.
    m_Cache.swap(m_ReleaseList);
  }
  if (m_Cache.empty()) return reflect::make<CBuffer>(CBuffer::DEFAULT_BUFFER_SIZE, CBuffer::MAX_BUFFER_SIZE);
  reflect::Ref<CBuffer> buffer = std::move(m_Cache.back());
  m_Cache.pop_back();
  return buffer;
}

void CBufferMgr::ReleaseBuffer(reflect::Ref<CBuffer> buffer) {
  if (buffer.none()) return;
  std::lock_guard hold(m_Lock);
  // Counts only the buffers in the release list; those already swapped into the cache are not
  // included.
  if (m_ReleaseList.size() >= kMaxWaiting) return;  // dropped: freed with its last handle
  // Resets the two indexes only; the old bytes stay in the array until they are overwritten.
  buffer->CleanUp();
  m_ReleaseList.push_back(std::move(buffer));
}

}  // namespace VUSK::Engine::Common

using VUSK::Engine::Common::CBuffer;
using VUSK::Engine::Common::CBufferMgr;

VUSK_ENUM(VUSK::Engine::Common::Encoding) { type.value("UTF8", VUSK::Engine::Common::Encoding::UTF8); }

VUSK_CLASS(CBuffer, reflect::Object) {
  type.constructor<>();
  type.constructor<int32_t, int32_t>();
  type.static_field("DEFAULT_BUFFER_SIZE", &CBuffer::DEFAULT_BUFFER_SIZE);
  type.static_field("MAX_BUFFER_SIZE", &CBuffer::MAX_BUFFER_SIZE);
  type.static_field("DefaultEncoding", &CBuffer::DefaultEncoding);
  // Data has a const and a mutable overload; the cast picks the const one, so scripts get the
  // read-only form.
  type.property("Data", static_cast<const base::Bytes& (CBuffer::*)() const>(&Self::Data));
  type.property("Offset", &Self::Offset);
  type.property("DataLength", &Self::DataLength);
  type.method("writeIndex", &Self::writeIndex);
  type.method("writeableBytes", &Self::writeableBytes);
  type.method("moveWriteIndex", &Self::moveWriteIndex);
  type.method("CleanUp", &Self::CleanUp);
  type.method("Skip", &Self::Skip);
  type.method("Peek", static_cast<bool (CBuffer::*)(int32_t) const>(&Self::Peek));
  type.method("printdata", &Self::printdata);
  // Scripts hold numbers without a width, so they reach the text and block writes only.
  type.method("Write", static_cast<int32_t (CBuffer::*)(std::string_view, VUSK::Engine::Common::Encoding)>(
                           &Self::Write))
      .defaults(0);
  type.method("WriteWString", &Self::WriteWString).defaults(0);
  type.method("WriteuBytes", &Self::WriteuBytes);
  type.method("WriteUBytes", &Self::WriteUBytes);
  type.method("CanWrite", &Self::CanWrite);
  type.method("Resize", &Self::Resize);
  type.method("optimizeAndResize", &Self::optimizeAndResize);
}

VUSK_CLASS(CBufferMgr, reflect::Object) {
  type.static_property(
      "Inst", +[] { return reflect::Ref<CBufferMgr>(&CBufferMgr::Inst()); });
  type.method("CreateBuffer", &Self::CreateBuffer);
  type.method("ReleaseBuffer", &Self::ReleaseBuffer);
}
