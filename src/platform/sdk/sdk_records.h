#pragma once
// The small records of the publisher SDK: a registered product, a friend or rank entry, a rank
// query, a share request and the result of an order-creation request.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "reflect/object.h"
#include "reflect/value.h"

namespace CvHubSdk::Vello3d {

class CvProduct : public reflect::Object {
 public:
  CvProduct() = default;
  CvProduct(std::string id, std::string name, float price, int32_t eRatio)
      : id(std::move(id)), name(std::move(name)), price(price), eRatio(eRatio) {}
  CvProduct(std::string id, std::string name, float price, int32_t eRatio,
            std::map<std::string, std::string> pids)
      : CvProduct(std::move(id), std::move(name), price, eRatio) {
    sdkPids = std::move(pids);
  }

  std::string id;
  std::string name;
  float price = 0;
  int32_t eRatio = 0;
  /// None for a product registered without it.
  std::optional<std::map<std::string, std::string>> sdkPids;
  std::string payChannel;

  /// What scripts read as `sdkPids`: a table, or nil when absent.
  reflect::Value get_sdkPids() const;
};

/// One friend, invitee or rank entry of the SDK's answers.
class AccountInfo : public reflect::Object {
 public:
  static constexpr const char* UNKNOWN = "unknown";
  static constexpr const char* ACOUNT_ID = "accountId";
  static constexpr const char* ID_TYPE = "idType";
  static constexpr const char* NICKNAME = "nickname";
  static constexpr const char* ICON = "icon";
  static constexpr const char* IN_GAME = "inGame";
  static constexpr const char* RANK_SCORE = "rankScore";
  static constexpr const char* RANK = "rank";
  static constexpr const char* REMARK = "remark";

  std::string accountId;
  std::string idType;
  std::string nickname;
  std::string icon;
  bool inGame = false;
  double rankScore = 0;
  int64_t rank = 0;
  std::string remark;

  /// Every key must be present; throws base::Failure (Parse) otherwise.
  static reflect::Ref<AccountInfo> fromJsonData(const nlohmann::ordered_json& json);
  static std::vector<reflect::Ref<AccountInfo>> ListFromJsonData(const nlohmann::ordered_json& array);
  /// Without "remark".
  nlohmann::ordered_json toJsonData() const;
};

class QueryRankInfo : public reflect::Object {
 public:
  static constexpr const char* QUERY_RANK_TYPE_SCORE = "QUERY_RANK_TYPE_SCORE";
  static constexpr const char* QUERY_RANK_TYPE_GRADE = "QUERY_RANK_TYPE_GRADE";
  static constexpr const char* QUERY_RANK_SCOPE_ALL = "QUERY_RANK_SCOPE_ALL";
  static constexpr const char* QUERY_RANK_SCOPE_FRIEND = "QUERY_RANK_SCOPE_FRIEND";
  static constexpr const char* QUERY_RANK_TYPE = "queryRankType";
  static constexpr const char* QUERY_RANK_Scope = "queryRankScope";

  std::string queryRankType;
  std::string queryRankScope;

  nlohmann::ordered_json ToJsonData() const;
  std::string ToJsonText() const;
};

class ShareInfo : public reflect::Object {
 public:
  static constexpr const char* SCOPE_TOUSER = "SCOPE_TOUSER";
  static constexpr const char* SCOPE_MULTIUSER = "SCOPE_MULTIUSER";
  static constexpr const char* SCOPE_CIRCLE = "SCOPE_CIRCLE";
  static constexpr const char* TYPE_INVITE = "TYPE_INVITE";
  static constexpr const char* TYPE_IMAGE = "TYPE_IMAGE";
  static constexpr const char* TYPE_LINK = "TYPE_LINK";
  static constexpr const char* TYPE_VIDEO = "TYPE_VIDEO";

  std::string shareScope;
  std::string shareType;
  std::string toUser;
  std::string title;
  std::string desc;
  std::string image;
  std::string text;
  std::string link;
  std::vector<std::string> toUserList;
  std::string v3dshareThumb;
  std::string v3dShareBitmap;
  int32_t shareChannel = 0;
  std::string shareCommunity;
  std::string localImage;

  /// "toUserList" is the list's JSON text, not a nested array. The keys after it are the running
  /// platform's: iOS has its own, every other platform takes the Android ones.
  nlohmann::ordered_json ToJsonData() const;
  std::string ToJsonText() const;
};

/// What an order-creation request gave.
class Payment : public reflect::Object {
 public:
  bool success = false;
  std::string order_id;
  std::string error_msg;
};

}  // namespace CvHubSdk::Vello3d
