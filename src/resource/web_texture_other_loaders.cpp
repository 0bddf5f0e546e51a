#include "resource/web_texture_other_loaders.h"

#include "host/logging/d.h"

namespace {

// Being noreturn, it lets a function with a return value end in this call without a return
// statement.
[[noreturn]] void not_implemented() {
  throw base::Failure(base::FailureKind::NotSupported, "The method or operation is not implemented.");
}

}  // namespace

AssetEditorLoader& AssetEditorLoader::Instance() {
  static AssetEditorLoader* instance = new AssetEditorLoader();  // for the process
  return *instance;
}

// The exception reaches whoever calls this method; the finish interface is not told.
void AssetEditorLoader::BrandNewLoadAsset(const std::string&, const reflect::Value&, IResourceLoadFinish&) {
  not_implemented();
}

reflect::Ref<reflect::Object> AssetEditorLoader::BrandNewLoadAssetSync(const std::string&,
                                                                       const reflect::Value&) {
  not_implemented();
}

void AssetEditorLoader::DestroyAsset(const reflect::Ref<reflect::Object>& asset) {
  // An asset that is present is left as it is: nothing here destroys it.
  if (!asset) D::LogWarning("DestroyAsset asset == null, Please Check Editor Resources");
}

// The failure is thrown straight at the caller, so code that waits for downloadEnd would not hear
// of it.
void NotSupportODR::Download(const std::string&, reflect::Delegate<void()>,
                             reflect::Delegate<void(float, std::string)>,
                             reflect::Delegate<void(bool, std::string)>) {
  not_implemented();
}

void NotSupportODR::IsDownloaded(const std::string&, reflect::Delegate<void(bool)>) { not_implemented(); }

void NotSupportODR::GetDownloadSize(const std::string&, reflect::Delegate<void(int32_t)>) {
  not_implemented();
}
