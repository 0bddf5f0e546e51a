#pragma once
// The write-storage permission that the identifier's backup file needs, asked for only when missing.
#include <functional>

namespace platform_native {

bool HasStoragePermission();
/// Answers once: at once when the permission is held, else when the device answers the request.
void RequestStoragePermission(std::function<void(bool granted)> answer);

}  // namespace platform_native
