/*
 * Converts the SDK's records between C++ objects, JSON and script values. Account entries are read
 * strictly: each member goes through text_of, and number_of and truth_of then parse that text or
 * throw a Parse failure. Rank queries and share requests go the other way: ToJsonData builds the
 * object and ToJsonText dumps it, which is the form scripts receive. The class blocks at the end
 * expose the records and the constants used as JSON keys or field values.
 */
#include "platform/sdk/sdk_records.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "base/failure.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/app/application.h"
#include "reflect/builder.h"

namespace CvHubSdk::Vello3d {

namespace {

using Json = nlohmann::ordered_json;

/// The member's text form: a text as it is, anything else as its JSON text.
std::string text_of(const Json& json, const char* key) {
  // The object test comes first, so an array or a plain value is reported as a Parse failure like
  // a missing member.
  if (!json.is_object() || !json.contains(key))
    base::fail(base::FailureKind::Parse, "the account entry has no \"{}\"", key);
  const Json& value = json.at(key);
  return value.is_string() ? value.get<std::string>() : base::dump_json(value);
}

// Going through the text form lets the member be a JSON number or a quoted one: 7 and "7" both
// give 7.
template <class T>
T number_of(const Json& json, const char* key) {
  const std::string text = text_of(json, key);
  T out{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, out);
  // The whole text has to be consumed. For an int64_t, "12.5" stops at the point and is refused,
  // as are " 12" with its leading blank and a value too large for the type.
  if (text.empty() || error != std::errc() || at != end)
    base::fail(base::FailureKind::Parse, "the account entry's \"{}\" is not a number", key);
  return out;
}

// Takes a JSON boolean or its text in any letter case, so true, "True" and "TRUE" all pass, while
// 1 or "yes" throws.
bool truth_of(const Json& json, const char* key) {
  std::string text = text_of(json, key);
  for (char& c : text) c = base::ascii_lower(c);
  if (text == "true") return true;
  if (text == "false") return false;
  base::fail(base::FailureKind::Parse, "the account entry's \"{}\" is not True or False", key);
}

}  // namespace

// Every member read here is required, so one that is missing or malformed throws and no
// half-filled record gets out. Members not named here are ignored.
reflect::Ref<AccountInfo> AccountInfo::fromJsonData(const Json& json) {
  auto info = reflect::make<AccountInfo>();
  info->accountId = text_of(json, ACOUNT_ID);
  info->idType = text_of(json, ID_TYPE);
  info->nickname = text_of(json, NICKNAME);
  info->icon = text_of(json, ICON);
  info->inGame = truth_of(json, IN_GAME);
  info->rankScore = number_of<double>(json, RANK_SCORE);
  info->rank = number_of<int64_t>(json, RANK);
  info->remark = text_of(json, REMARK);
  return info;
}

// An empty array gives an empty list. One bad element throws and the entries read before it are
// dropped with the list.
std::vector<reflect::Ref<AccountInfo>> AccountInfo::ListFromJsonData(const Json& array) {
  if (!array.is_array()) base::fail(base::FailureKind::Parse, "an account list must be a JSON array");
  std::vector<reflect::Ref<AccountInfo>> out;
  out.reserve(array.size());
  for (const Json& element : array) out.push_back(fromJsonData(element));
  return out;
}

// inGame is written as a JSON boolean and the score and rank as JSON numbers, not as text;
// truth_of and number_of accept these forms too.
Json AccountInfo::toJsonData() const {
  Json json = Json::object();
  json[ACOUNT_ID] = accountId;
  json[ID_TYPE] = idType;
  json[NICKNAME] = nickname;
  json[ICON] = icon;
  json[IN_GAME] = inGame;
  json[RANK_SCORE] = rankScore;
  json[RANK] = rank;
  return json;
}

// Absent ids read as nil, whereas a map that is present but empty gives an empty set of pairs. The
// pairs are built anew at each read, so a change a script makes to the result does not reach the
// product.
reflect::Value CvProduct::get_sdkPids() const {
  if (!sdkPids) return {};
  reflect::ValuePairs pairs;
  for (const auto& [key, value] : *sdkPids) pairs.emplace_back(key, value);
  return reflect::Value(std::move(pairs));
}

std::string QueryRankInfo::ToJsonText() const { return base::dump_json(ToJsonData()); }

std::string ShareInfo::ToJsonText() const { return base::dump_json(ToJsonData()); }

Json QueryRankInfo::ToJsonData() const {
  Json json = Json::object();
  // The two key constants name the members; the fields of the record supply the values.
  json[QUERY_RANK_TYPE] = queryRankType;
  json[QUERY_RANK_Scope] = queryRankScope;
  return json;
}

Json ShareInfo::ToJsonData() const {
  Json json = Json::object();
  json["toUser"] = toUser;
  json["title"] = title;
  json["desc"] = desc;
  json["image"] = image;
  json["text"] = text;
  json["link"] = link;
  // The list is dumped to text first, so users a and b arrive as the single string ["a","b"] and
  // the receiver has to parse that member a second time.
  json["toUserList"] = base::dump_json(Json(toUserList));
  // The member names differ by platform: a share scope goes out as "shareScope" on an iPhone and
  // as "scope" everywhere else, and the type likewise. A new field has to be added to the right
  // branch, or above it when both sides need it.
  if (engine::Application::current().platform == engine::RuntimePlatform::IPhone) {
    json["localImage"] = localImage;
    json["shareScope"] = shareScope;
    json["shareType"] = shareType;
    json["shareCommunity"] = shareCommunity;
  } else {
    json["v3dshareThumb"] = v3dshareThumb;
    json["v3dShareBitmap"] = v3dShareBitmap;
    json["scope"] = shareScope;
    json["type"] = shareType;
    json["shareChannel"] = shareChannel;
  }
  return json;
}

}  // namespace CvHubSdk::Vello3d

VUSK_CLASS(CvHubSdk::Vello3d::CvProduct, reflect::Object) {
  type.constructor<std::string, std::string, float, int32_t>();
  // The longer form also takes the text-to-text map of SDK product ids.
  type.constructor<std::string, std::string, float, int32_t, std::map<std::string, std::string>>();
  type.field("id", &Self::id);
  type.field("name", &Self::name);
  type.field("price", &Self::price);
  type.field("eRatio", &Self::eRatio);
  // A property with a getter, not a field, because the map has to be converted into script pairs.
  type.property("sdkPids", &Self::get_sdkPids);
  type.field("payChannel", &Self::payChannel);
}

VUSK_CLASS(CvHubSdk::Vello3d::AccountInfo, reflect::Object) {
  type.constructor<>();
  type.field("accountId", &Self::accountId);
  type.field("idType", &Self::idType);
  type.field("nickname", &Self::nickname);
  type.field("icon", &Self::icon);
  type.field("inGame", &Self::inGame);
  type.field("rankScore", &Self::rankScore);
  type.field("rank", &Self::rank);
  type.field("remark", &Self::remark);
  type.constant("UNKNOWN", Self::UNKNOWN);
  // From here to REMARK these are the member names fromJsonData looks up, so scripts and C++ share
  // one spelling of each key.
  type.constant("ACOUNT_ID", Self::ACOUNT_ID);
  type.constant("ID_TYPE", Self::ID_TYPE);
  type.constant("NICKNAME", Self::NICKNAME);
  type.constant("ICON", Self::ICON);
  type.constant("IN_GAME", Self::IN_GAME);
  type.constant("RANK_SCORE", Self::RANK_SCORE);
  type.constant("RANK", Self::RANK);
  type.constant("REMARK", Self::REMARK);
}

VUSK_CLASS(CvHubSdk::Vello3d::QueryRankInfo, reflect::Object) {
  type.constructor<>();
  type.field("queryRankType", &Self::queryRankType);
  type.field("queryRankScope", &Self::queryRankScope);
  type.constant("QUERY_RANK_TYPE_SCORE", Self::QUERY_RANK_TYPE_SCORE);
  type.constant("QUERY_RANK_TYPE_GRADE", Self::QUERY_RANK_TYPE_GRADE);
  type.constant("QUERY_RANK_SCOPE_ALL", Self::QUERY_RANK_SCOPE_ALL);
  type.constant("QUERY_RANK_SCOPE_FRIEND", Self::QUERY_RANK_SCOPE_FRIEND);
  type.constant("QUERY_RANK_TYPE", Self::QUERY_RANK_TYPE);
  type.constant("QUERY_RANK_Scope", Self::QUERY_RANK_Scope);
  // Scripts get the JSON text under the name "ToJsonData", whereas the C++ method of that name
  // returns the JSON object.
  type.method("ToJsonData", &Self::ToJsonText);
}

VUSK_CLASS(CvHubSdk::Vello3d::ShareInfo, reflect::Object) {
  type.constructor<>();
  type.field("shareScope", &Self::shareScope);
  type.field("shareType", &Self::shareType);
  type.field("toUser", &Self::toUser);
  type.field("title", &Self::title);
  type.field("desc", &Self::desc);
  type.field("image", &Self::image);
  type.field("text", &Self::text);
  type.field("link", &Self::link);
  type.field("toUserList", &Self::toUserList);
  type.field("v3dshareThumb", &Self::v3dshareThumb);
  type.field("v3dShareBitmap", &Self::v3dShareBitmap);
  type.field("shareChannel", &Self::shareChannel);
  type.field("shareCommunity", &Self::shareCommunity);
  type.field("localImage", &Self::localImage);
  type.constant("SCOPE_TOUSER", Self::SCOPE_TOUSER);
  type.constant("SCOPE_MULTIUSER", Self::SCOPE_MULTIUSER);
  type.constant("SCOPE_CIRCLE", Self::SCOPE_CIRCLE);
  type.constant("TYPE_INVITE", Self::TYPE_INVITE);
  type.constant("TYPE_IMAGE", Self::TYPE_IMAGE);
  type.constant("TYPE_LINK", Self::TYPE_LINK);
  type.constant("TYPE_VIDEO", Self::TYPE_VIDEO);
  // As with QueryRankInfo, the script name "ToJsonData" is bound to the text form, so the platform
  // choice is already made when a script sees the result.
  type.method("ToJsonData", &Self::ToJsonText);
}

// The record OrderApply::apply returns; scripts should test success before they use order_id,
// since a failed call fills only error_msg.
VUSK_CLASS(CvHubSdk::Vello3d::Payment, reflect::Object) {
  type.constructor<>();
  type.field("success", &Self::success);
  type.field("order_id", &Self::order_id);
  type.field("error_msg", &Self::error_msg);
}
