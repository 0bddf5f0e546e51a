// The publisher SDK's main road as a game takes it, through the client binary: the scripts sign in
// and place an order and hear both answers through the notification table. With logging fully on,
// no file the client wrote holds a token, password, ticket or receipt in the clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "base/json.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// What the scripts were given goes to the test through a file outside the data folder, reversed, so
// that the test's own copy is not a secret in the clear either.
const char* kMain = R"(
function keep(name, text)
  local f = io.open(OUT .. name, "w") f:write(string.reverse(text)) f:close()
end
function StartUp()
  local notify = Host.LumoManager.notifyCallback
  notify.onLoginDone = function(code, ticket, message)
    print("login done " .. code)
    keep(".ticket", ticket)
    Host.NativeUtility.SaveQZTokenToLocal("qz-token-5b1e0c7a9d")
    Host.NativeUtility.SaveLastQZAccountPwdToLocal("pass-word-7f3a91c2")
    Host.HubSdkManager.checkOrder("gem_10", "ten gems", "ext-1")
  end
  notify.OnOrderCheck = function(code, orderId, status, message)
    print("order checked " .. code .. " " .. status .. " " .. tostring(orderId ~= ""))
    keep(".order", message)
    Host.CTickMgr.RegisterTick_lua(function() Host.Engine.Application.Quit(status) end, 50)
  end
  Host.CvHubSdk.Vello3d.SdkV3d.cvLogin()
end
)";

std::string reversed(std::string text) { return {text.rbegin(), text.rend()}; }

// Every text value of secret-looking members, at any depth, also inside JSON held as text.
void collect_secrets(const base::Json& value, std::set<std::string>& out) {
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      if (member.is_string() &&
          (key == "ticket" || key == "accessToken" || key == "signature" || key == "transactionReceipt"))
        out.insert(member.get<std::string>());
      collect_secrets(member, out);
    }
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (!text.empty() && text.front() == '{') {
      try {
        collect_secrets(base::parse_json(text), out);
      } catch (const std::exception&) {
      }
    }
  }
}

TEST(SdkRoad, AScriptSignsInPlacesAnOrderAndNoSecretReachesAFile) {
  Package package;
  const fs::path out = package.data.parent_path() / "sdk-road";
  std::string main = "OUT = '" + out.string() + "'\n" + kMain;
  package.scripts(main);
  const fs::path settings = package.data.parent_path() / "sdk-road-settings.json";
  base::write_file_atomic(settings, std::string(R"({
    "crash": {"app_key": "0123456789abcdef0123456789abcdef"},
    "device": {"secret_service": false, "sdk": {"login": "ok", "order": "paid"}}
  })"));

  const auto run = package.run(" --frames 900 --settings " + settings.string());
  ASSERT_EQ(run.status, 2) << run.output;  // the order came back checked and paid
  EXPECT_NE(run.output.find("LUA: login done 0"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("LUA: order checked 0 2 true"), std::string::npos) << run.output;

  std::set<std::string> secrets = {"qz-token-5b1e0c7a9d", "pass-word-7f3a91c2"};
  const base::Json ticket = base::parse_json(reversed(base::read_file_text(out.string() + ".ticket")));
  collect_secrets(ticket, secrets);
  collect_secrets(base::parse_json(reversed(base::read_file_text(out.string() + ".order"))), secrets);
  ASSERT_EQ(secrets.size(), 6u) << "the ticket, the token, the receipt and the signature were handed over";

  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(package.data)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string bytes = base::read_file_text(entry.path());
    for (const auto& secret : secrets)
      EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path() << " holds " << secret.substr(0, 4);
  }
  EXPECT_GT(files, 3u);  // the day's log, the reports, the preferences at least
}

}  // namespace
