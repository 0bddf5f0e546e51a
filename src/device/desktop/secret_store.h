#pragma once
// Small secrets (tokens, an account name and its password) kept for the device. They go to the
// desktop's secret service; where none answers, to a file of the data folder encrypted with AES-GCM
// under a random key in a per-user key file of mode 0600. Nothing is ever written in the clear.
#include <mutex>
#include <string>

namespace device {

class SecretStore {
 public:
  static SecretStore& current();

  /// An empty value removes the secret. Throws base::Failure (IO) when neither store can keep it.
  void save(const std::string& name, const std::string& value);
  /// Empty when never saved, or when the stored copy cannot be read back (a different key file).
  std::string load(const std::string& name);

 private:
  std::mutex lock_;
  bool service_failed_ = false;  // once the service failed to answer, the file store serves alone
};

}  // namespace device
