/*
 * Passes debug lines to a script callback and appends log text to files, each under its own
 * switches. WriteLog strips and checks the name, builds the path in the shared buffer mSb, then
 * opens, writes and closes the file within the one call. With its switch off it returns before the
 * name is looked at, so a bad name goes unreported.
 */
#include "host/helpers/bug_log_recorder.h"

#include <algorithm>
#include <fstream>

#include "base/failure.h"
#include "base/file.h"
#include "base/format.h"
#include "engine/storage/folders.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

void BugLogRecorder::LogDebugInfo(int32_t infoType, const std::string& info) {
  if (!RecordRenderObjLog && !DebugCardDetailInfo) return;
  const auto& table = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (table && table->OnDebugLog) table->OnDebugLog(infoType, info);
}

void BugLogRecorder::WriteLog(const std::string& fileName, const std::string& logTxt) {
  if (!EnableWriteLog) return;
  // Blanks go from the caller's name only: the folder may hold them legitimately.
  std::string name = fileName;
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  // Tested after the blanks are gone, because ". ." turns into ".." only then.
  if (name.find_first_of("/\\") != std::string::npos || name == ".." || name.find('\0') != std::string::npos)
    base::fail(base::FailureKind::Argument, "log name '{}' must not name a folder", fileName);
  const std::string& folder = engine::Folders::current().persistent();
  mSb.clear();
  mSb += base::compose("{0}{1}log_{2}.txt", folder, "/", name);
  // Opening the stream can create the file but not its folder.
  base::create_folders(folder);
  std::ofstream out(mSb, std::ios::binary | std::ios::app);
  out << logTxt;
  // Flushed before the test, so that a failed write shows in the stream's state instead of being
  // lost when the stream is destroyed.
  out.flush();
  if (!out) base::fail(base::FailureKind::IO, "cannot append to {}", mSb);
}

VUSK_CLASS(BugLogRecorder, void) {
  type.static_field("RecordRenderObjLog", &Self::RecordRenderObjLog);
  type.static_field("ChooseColorTimePeriod", &Self::ChooseColorTimePeriod);
  type.static_field("ChooseColorMinCount", &Self::ChooseColorMinCount);
  type.static_field("DragCardTimePeriod", &Self::DragCardTimePeriod);
  type.static_field("DragCardMinCount", &Self::DragCardMinCount);
  type.static_field("EnableWriteLog", &Self::EnableWriteLog);
  type.static_field("OpenUIPressEventFix", &Self::OpenUIPressEventFix);
  type.static_field("DebugCardDetailInfo", &Self::DebugCardDetailInfo);
  type.method("LogDebugInfo", &Self::LogDebugInfo);
  type.method("WriteLog", &Self::WriteLog);
}
