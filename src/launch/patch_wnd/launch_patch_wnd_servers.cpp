// Where the client logs in: the IP configuration, the login server list, and host-name resolution.
#include <netdb.h>
#include <sys/socket.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <thread>

#include "base/failure.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/random/random.h"
#include "engine/web/web_request.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "host/settings/addresses.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "host/utilities/utilities_templates.h"
#include "launch/launch_events.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_patch_wnd.h"
#include "net/http_helper.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"

namespace VUSK::Engine {

namespace {

using Body = EventPostManager::Body;

using launch_events::post;
using launch_events::trace;

// An absent key and a key without a value both return an empty text; found tells them apart, as
// only the second sets it to true. The first matching key wins.
std::string text_of(const base::TextMap& map, const std::string& key, bool* found = nullptr) {
  for (const auto& [name, value] : map) {
    if (name != key) continue;
    if (found) *found = true;
    return value.value_or(std::string());
  }
  if (found) *found = false;
  return {};
}

/// The body of the first of `attempts` requests of `url` that ends without a network or HTTP error.
::engine::Step download_text(std::string url, int32_t attempts,
                             std::shared_ptr<std::optional<std::string>> body) {
  // Only a successful try writes body; when all fail it stays as it was. An empty answer counts as
  // a success, so body then holds an empty text. The next try follows without a pause.
  for (int32_t attempt = 0; attempt < attempts; ++attempt) {
    auto request = ::engine::WebRequest::Get(url);
    request->timeout = Network::HTTPHelper::DOWNLOAD_FILE_TIMEOUT;
    request->SendWebRequest();
    const ::engine::WaitUntil done([request] { return request->isDone(); });
    co_await done;
    const bool ok = !request->error;
    if (ok) *body = request->text();
    request->Dispose();
    if (ok) co_return;
  }
}

}  // namespace

// The resolver's state for one lookup, shared with the thread that runs it: a lookup that outlives
// its window or step finishes into this and nowhere else.
struct CLaunchPatchWnd::Lookup {
  std::string host;
  // Guards addresses, which the lookup thread fills and the waiting step reads.
  std::mutex lock;
  std::vector<std::string> addresses;
  // Stored with release once addresses is complete and loaded with acquire by the waiting step, so
  // a step that reads true also sees the whole list.
  std::atomic<bool> done{false};
};

std::string CLaunchPatchWnd::IPCONFIG_URL() {
  return service_address("launch.ipconfig_url", "launch.ipconfig_host", "aws_publish/IPConfig.txt");
}

std::string CLaunchPatchWnd::BACKUP_IPCONFIG_URL() {
  return service_address("launch.ipconfig_url_backup", "launch.ipconfig_backup_host",
                         "vyk-patch/aws_publish/IPConfig.txt");
}

// The path keeps a "{0}" for the server group ID, the mark check_server_group_ip replaces: group 7
// turns it into "loginlist_7.txt".
std::string CLaunchPatchWnd::SERVER_LIST_GROUP_S3_URL_CN() {
  return service_address("launch.server_list_url_cn", "launch.login_list_host_cn",
                         "login_list/loginlist_{0}.txt");
}

std::string CLaunchPatchWnd::SERVER_LIST_GROUP_S3_URL() {
  return service_address("launch.server_list_url_oversea", "launch.login_list_host_oversea",
                         "login_list/loginlist_{0}.txt");
}

// An address in the build configuration wins; the one made from the settings is used only when
// that is empty.
std::string CLaunchPatchWnd::GetIPConfigURL(bool backup) {
  const std::string url = PatchMgr::Inst().GetBuildConfig(backup ? "ipconfig_url_backup" : "ipconfig_url");
  if (!url.empty()) return url;
  return backup ? BACKUP_IPCONFIG_URL() : IPCONFIG_URL();
}

std::string CLaunchPatchWnd::GetServerListURLFormatOverCN() { return SERVER_LIST_GROUP_S3_URL_CN(); }
std::string CLaunchPatchWnd::GetServerListURLFormatOverSea() { return SERVER_LIST_GROUP_S3_URL(); }

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::CheckIPConfigVersion() {
  return check_ip_config_version().unstarted();
}

::engine::Step CLaunchPatchWnd::check_ip_config_version() {
  post("client_app_checkipconfig_start");
  trace("CheckIPConfigVersion begin");
  PatchMgr& patches = PatchMgr::Inst();
  // The local configuration must be loaded before its values are read. They are the starting
  // point, which the remote file may replace further down.
  const auto load = StartCoroutine(patches.LoadLocalIPConfig());
  co_await load;

  Utilities::ServerPort = Utilities::TryParseInt(patches.GetLocalIPConfigData("server_port"));
  Utilities::ServerGroupID = patches.GetLocalIPConfigData("server_group_id");
  Utilities::ServerIP = patches.GetLocalIPConfigData("server_ip_test");
  const int32_t localVersion = Utilities::TryParseInt(patches.GetLocalIPConfigData("version"));

  auto body = std::make_shared<std::optional<std::string>>();
  // The backup is asked only after three failed tries of the main address, so at most six requests
  // go out.
  for (const bool backup : {false, true}) {
    // One stamp for all tries of an address.
    const std::string url = Extensions::MakeTimestampURL(GetIPConfigURL(backup)).value_or(std::string());
    co_await download_text(url, 3, body);
    if (*body) break;
  }

  if (*body) {
    try {
      const base::TextMap remote = base::json_to_text_map(base::parse_json(**body));
      bool hasVersion = false;
      const std::string version = text_of(remote, "version", &hasVersion);
      // A remote file of the same or a newer version is used and saved, an older one ignored: with
      // local version 12, remote 12 and 13 count, 11 does not. A file without a version is ignored
      // altogether.
      if (hasVersion && Utilities::TryParseInt(version) >= localVersion) {
        patches.SaveIPConfig(remote);
        bool hasPort = false;
        const std::string port = text_of(remote, "server_port", &hasPort);
        // Port and address keep their local values when the remote file lacks them. The group ID
        // does not: a file without one empties it, and check_server_group_ip then stops before its
        // request.
        if (hasPort) Utilities::ServerPort = Utilities::TryParseInt(port);
        Utilities::ServerGroupID = text_of(remote, "server_group_id");
        const std::string official = text_of(remote, "server_ip_official");
        if (!official.empty()) Utilities::ServerIP = official;
      }
    } catch (const std::exception& failure) {
      // Parsing comes before the first assignment, so a file that cannot be parsed is logged and
      // the local values stay in force.
      D::LogException(failure);
    }
  }

  const std::string address = Utilities::ServerIP.value_or(std::string());
  if (address.empty()) {
    post("client_app_checkipconfig_finalfail");
  } else {
    Body& event = EventPostManager::Inst().GetCacheDict();
    event["ip"] = reflect::Value(address);
    post("client_app_checkipconfig_finalsuccess", event);
  }
  post("client_app_checkipconfig_end");
  trace("CheckIPConfigVersion end");
}

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::CheckServerGroupIP() {
  return check_server_group_ip().unstarted();
}

::engine::Step CLaunchPatchWnd::check_server_group_ip() {
  trace("CheckServerGroupIP begin");
  const std::string group = Utilities::ServerGroupID.value_or(std::string());
  // Without a group there is no list address to build. The step ends here and ServerList keeps
  // what it held.
  if (group.empty()) {
    D::LogError(reflect::Value("CheckServerGroupIP failed as Utilities.ServerGroupID is nullorempty!"));
    co_return;
  }
  const std::string url = base::replace_all(GetServerListURLFormat(), "{0}", group);
  post("client_app_svrgroupid_start");
  auto request = ::engine::WebRequest::Get(Extensions::MakeTimestampURL(url).value_or(std::string()));
  request->timeout = Network::HTTPHelper::DOWNLOAD_FILE_TIMEOUT;
  request->SendWebRequest();
  const ::engine::WaitUntil done([request] { return request->isDone(); });
  co_await done;

  if (!request->error && request->responseCode() == 200) {
    post("client_app_svrgroupid_ok");
    const std::string body = request->text();
    if (body.empty()) {
      D::Log(reflect::Value("remote ServerGroupIP string empty!"));
    } else {
      D::LogFormat("remote ServerGroupIP string:{0}", {reflect::Value(body)});
    }
    // An empty body is passed on too: ParseServerGroups logs it and returns an empty list, for
    // which SetupLoginIPAndPort leaves ServerList unchanged.
    SetupLoginIPAndPort(ParseServerGroups(body));
  } else {
    const std::string error = request->error.value_or(std::string());
    Body& event = PatchMgr::Inst().GetEventPostData();
    event["backup_url"] = reflect::Value(url);
    event["error"] = reflect::Value(error);
    event["responseCode"] = reflect::Value(std::to_string(request->responseCode()));
    post("client_app_svrgroupid_fail", event);
    D::LogErrorFormat("fail to download ServerGroupIP: url: {0}, error: {1}",
                      {reflect::Value(url), reflect::Value(error)});
  }
  request->Dispose();
  trace("CheckServerGroupIP end");
}

// Entries are separated by ";", and each is an address, a colon and ports separated by ",". A
// second colon ends the ports, and what follows it is ignored. So "hostA:8001,8002:x;hostB:9001"
// gives three pairs: hostA with 8001, hostA with 8002 and hostB with 9001. The address ends at the
// first colon and cannot contain one itself.
std::vector<reflect::Ref<IPPort>> CLaunchPatchWnd::ParseServerGroups(const std::string& text) {
  std::vector<reflect::Ref<IPPort>> pairs;
  try {
    if (text.empty()) throw base::Failure(base::FailureKind::Argument, "ParseServerGroups: no text");
    for (const std::string& entry : base::split(text, ";")) {
      if (entry.empty()) continue;
      const size_t colon = entry.find(':');
      // An entry without a colon ends the parsing, but the pairs read before it are still
      // returned: "hostA:8001;hostB" gives one pair.
      if (colon == std::string::npos)
        throw base::Failure(base::FailureKind::Parse, "ParseServerGroups: no port in \"" + entry + "\"");
      const std::string address = entry.substr(0, colon);
      const size_t second = entry.find(':', colon + 1);
      const std::string ports =
          entry.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
      for (const std::string& port : base::split(ports, ",")) {
        if (port.empty()) continue;
        auto pair = reflect::make<IPPort>();
        pair->ip = address;
        pair->port = Utilities::TryParseInt(port);
        pairs.push_back(std::move(pair));
      }
    }
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
  return pairs;
}

void CLaunchPatchWnd::SetupLoginIPAndPort(std::vector<reflect::Ref<IPPort>> list) {
  if (list.empty()) return;
  try {
    // The list was taken by value, so the shuffle does not disturb the caller's order.
    Utilities::Shuffle(list);
    Utilities::ServerList = std::move(list);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

std::optional<std::string> CLaunchPatchWnd::GetRandomIP(const std::vector<std::string>& list) {
  // An empty list has no valid index, so it is answered before the draw. Range has to leave out
  // its upper bound, because the size is one past the last index.
  if (list.empty()) return std::nullopt;
  return list[static_cast<size_t>(::engine::Random::current().Range(0, static_cast<int32_t>(list.size())))];
}

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::ResolveServerIP(const std::string& host,
                                                                    ResolveCallback callback) {
  return resolve_server_ip(host, std::move(callback)).unstarted();
}

::engine::Step CLaunchPatchWnd::resolve_server_ip(std::string host, ResolveCallback callback) {
  // A host that is already a valid IP needs no lookup and is handed back as it came.
  if (Utilities::IsIPValid(host)) {
    if (callback) callback(host);
    co_return;
  }
  auto found = std::make_shared<std::optional<std::string>>();
  const auto keep =
      ResolveCallback::from([found](std::optional<std::string> address) { *found = std::move(address); });
  // A failed lookup is repeated at once, up to Max_DNS_Retry tries in all, with found cleared
  // before each. The callback runs once either way, and gets no value when every try failed.
  for (int32_t attempt = 0; attempt < Max_DNS_Retry; ++attempt) {
    found->reset();
    co_await resolve_ip_internal(host, keep);
    if (*found && !(*found)->empty()) {
      if (callback) callback(*found);
      co_return;
    }
  }
  if (callback) callback(std::nullopt);
}

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::ResolveIPInternal(const std::string& host,
                                                                      ResolveCallback callback) {
  return resolve_ip_internal(host, std::move(callback)).unstarted();
}

// Each lookup has its own completion flag, so a second resolution never ends the wait of a first.
::engine::Step CLaunchPatchWnd::resolve_ip_internal(std::string host, ResolveCallback callback) {
  auto lookup = std::make_shared<Lookup>();
  lookup->host = std::move(host);
  // getaddrinfo blocks, so it runs on its own thread while this step looks at the flag once a
  // frame. The thread is detached and holds its own share of lookup, so nothing has to wait for it
  // if this step is dropped.
  std::thread([lookup] { GetHostAddressesCallback(lookup); }).detach();
  while (!lookup->done.load(std::memory_order_acquire)) co_await ::engine::NextFrame{};
  std::optional<std::string> address;
  {
    std::lock_guard<std::mutex> hold(lookup->lock);
    address = GetRandomIP(lookup->addresses);
  }
  if (callback) callback(address);
}

void CLaunchPatchWnd::GetHostAddressesCallback(const std::shared_ptr<Lookup>& lookup) {
  {
    // The lock is held through the whole lookup, which can take long. The waiting step does not
    // stall on it, because it takes the lock only after done is set.
    std::lock_guard<std::mutex> hold(lookup->lock);
    addrinfo hints{};
    // AF_UNSPEC lets both IPv4 and IPv6 addresses through. SOCK_STREAM keeps an address from
    // coming back once for each socket type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    const int status = getaddrinfo(lookup->host.c_str(), nullptr, &hints, &results);
    if (status != 0) {
      D::LogException("GetHostAddresses " + lookup->host + ": " + gai_strerror(status));
    } else {
      for (const addrinfo* at = results; at; at = at->ai_next) {
        char text[NI_MAXHOST];
        // NI_NUMERICHOST asks for the numeric form, so no reverse lookup is made. An address that
        // cannot be turned into text is left out.
        if (getnameinfo(at->ai_addr, at->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
          lookup->addresses.emplace_back(text);
      }
      freeaddrinfo(results);
    }
  }
  // A failed lookup sets the flag as well, with addresses left empty; otherwise the waiting step
  // would go on polling.
  lookup->done.store(true, std::memory_order_release);
}

}  // namespace VUSK::Engine
