/*
 * Loads a JSON reply file into a table of calls and reply rules, then answers binary messages from
 * that table. The constructor checks everything it can up front, reading all calls before the
 * rules that name them. For each message, answer unpacks the values to JSON, picks the rules for
 * the incoming id or a plain echo, fills in the "$N" references and packs the replies, writing a
 * log text alongside. The table does not change after construction, and answer keeps nothing
 * between messages. Bad files and values that cannot be packed end in a std::runtime_error.
 */
#include "game_script.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstring>
#include <map>
#include <span>
#include <stdexcept>

#include "base/file.h"
#include "base/json.h"
#include "base/wire.h"

namespace devserver {

namespace wire = base::wire;
using base::Json;

namespace {

// The client's receive buffer keeps one byte of its cap free.
constexpr size_t kLargestMessage = 524287;

// Must not return: number() ends on this call without a value of its own.
[[noreturn]] void fault(const std::string& what) { throw std::runtime_error("reply file: " + what); }

// A reply value: a literal, or "$N", the Nth value of the incoming call.
struct Arg {
  Json literal;
  int reference = 0;  ///< 1-based; 0 for a literal
};

// "$12" gives 12, while "$", "$x" and "$1a" are ordinary texts and give nothing. "$0" and "$-1" do
// parse, and are left for the constructor's range check to refuse.
std::optional<int> reference_in(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.size() < 2 || text[0] != '$') return std::nullopt;
  int index = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), index);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return index;
}

// One value after another, as the packer takes them; Lua's rules: only false and null are false,
// numbers give their text, numeric texts give their number.
class JsonValues {
 public:
  JsonValues(const std::vector<Json>& values, const std::string& call) : values_(values), call_(call) {}

  bool boolean() {
    const Json& v = next();
    // Zero and the empty text therefore count as true.
    return !(v.is_null() || (v.is_boolean() && !v.get<bool>()));
  }
  wire::Number number() {
    const Json& v = next();
    // Has to come before the integer test, which unsigned values pass too. There
    // 18446744073709551615 would turn into -1; here it goes on as a double.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)) return {false, 0, v.get<double>()};
    if (v.is_number_integer()) return {true, v.get<int64_t>(), 0};
    if (v.is_number_float()) return {false, 0, v.get<double>()};
    if (v.is_string()) {
      const auto& text = v.get_ref<const std::string&>();
      char* end = nullptr;
      const double parsed = std::strtod(text.c_str(), &end);
      // The whole text must be a number, so "12x" ends in the fault below. The empty text needs
      // its own test, because strtod stops at its start, which is also its end.
      if (!text.empty() && end == text.c_str() + text.size()) return {false, 0, parsed};
    }
    fault(fmt::format("{}: value {} is {}, not a number", call_, index_, base::dump_json(v)));
  }
  // For a number the view points into scratch_ and holds only until the next number is turned into
  // text. Booleans, null, lists and objects have no text.
  std::optional<std::string_view> text() {
    const Json& v = next();
    if (v.is_string()) return std::string_view(v.get_ref<const std::string&>());
    if (v.is_number()) {
      // Fourteen digits turn 3.0 into "3" and 0.1 + 0.2 into "0.3". Integers keep all their
      // digits.
      scratch_ = v.is_number_float() ? fmt::format("{:.14g}", v.get<double>()) : v.dump();
      return std::string_view(scratch_);
    }
    return std::nullopt;
  }
  std::optional<std::string_view> bytes() { return text(); }

 private:
  // Past the end this yields null: false, no text, or a fault for a number. The index advances
  // either way, so number() can name the value just taken, counted from 1.
  const Json& next() {
    static const Json none;
    return index_ < values_.size() ? values_[index_++] : (++index_, none);
  }

  // Borrowed, as is the call's name: both must outlive the packing.
  const std::vector<Json>& values_;
  const std::string& call_;
  size_t index_ = 0;
  std::string scratch_;
};

struct MessageOut {
  base::Bytes& bytes;
  template <class T>
  void field(T value) {
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    // Copied bytewise, because the write position need not be aligned for T.
    std::memcpy(bytes.data() + at, &value, sizeof(T));
  }
  void body(base::ByteView view) { bytes.insert(bytes.end(), view.begin(), view.end()); }
};

// Received values as JSON: byte strings keep their bytes.
struct JsonSink {
  std::vector<Json>& values;
  void operator()(int, bool v) { values.emplace_back(v); }
  void operator()(int, int64_t v) { values.emplace_back(v); }
  void operator()(int, double v) { values.emplace_back(v); }
  void operator()(int, std::string_view v) { values.emplace_back(std::string(v)); }
};

std::string shown(const std::string& name, const std::vector<Json>& values) {
  std::string text = name + "(";
  for (size_t k = 0; k < values.size(); ++k) text += (k ? ", " : "") + base::dump_json(values[k]);
  return text + ")";
}

}  // namespace

struct GameScript::Protocol {
  struct Call {
    std::string name;
    uint16_t id = 0;
    std::string format;
    int32_t args = 0;
  };
  struct Rule {
    const Call* call = nullptr;
    std::optional<std::vector<Arg>> args;  ///< none: the incoming values as they came
    std::optional<uint8_t> cipher;
  };

  // by_id and the rules point at entries of this map, whose nodes stay put as more are added. A
  // container that moves its elements would leave those pointers dangling.
  std::map<std::string, Call> by_name;
  std::map<uint16_t, const Call*> by_id;
  std::map<uint16_t, std::vector<Rule>> rules;  ///< an incoming id without an entry is echoed

  const Call& named(const Json& name, const std::string& where) const {
    if (!name.is_string()) fault(where + ": \"call\" must name a call");
    const auto found = by_name.find(name.get<std::string>());
    if (found == by_name.end()) fault(where + ": no call is named " + name.get<std::string>());
    return found->second;
  }
};

GameScript::GameScript(std::string_view json) {
  Json file;
  try {
    file = base::parse_json(json, true);
  } catch (const std::exception& bad) {
    fault(bad.what());
  }
  if (!file.is_object() || !file.contains("calls") || !file["calls"].is_object())
    fault("an object with \"calls\" is needed");
  auto protocol = std::make_unique<Protocol>();
  for (const auto& [name, call] : file["calls"].items()) {
    if (!call.is_object() || !call.contains("id") || !call["id"].is_number_integer())
      fault(name + ": an integer \"id\" is needed");
    // Read as 64 bits and checked before the cast, which would otherwise turn 65536 into 0.
    const int64_t id = call["id"].get<int64_t>();
    if (id < 0 || id > 0xFFFF) fault(name + ": the id must lie in 0 to 65535");
    if (call.contains("format") && !call["format"].is_string()) fault(name + ": \"format\" must be a text");
    const std::string format = call.value("format", std::string());
    for (const char c : format)
      if (!wire::is_type_letter(c) && !wire::is_separator(c))
        fault(fmt::format("{}: '{}' is no format letter", name, c));
    Protocol::Call& entry = protocol->by_name[name];
    entry = {name, static_cast<uint16_t>(id), format, wire::count_args(format)};
    // An incoming message is known only by its id, so two calls may not share one.
    if (!protocol->by_id.emplace(entry.id, &entry).second)
      fault(fmt::format("{}: the id {} names two calls", name, id));
  }
  // Without "replies" each known call is echoed.
  const Json replies = file.value("replies", Json::object());
  if (!replies.is_object()) fault("\"replies\" must be an object");
  for (const auto& [incoming_name, list] : replies.items()) {
    const Protocol::Call& incoming = protocol->named(Json(incoming_name), incoming_name);
    if (!list.is_array()) fault(incoming_name + ": a list of replies is needed");
    // The entry is made even for an empty list. That is how "answer nothing" differs from a call
    // not listed, which is echoed.
    std::vector<Protocol::Rule>& rules = protocol->rules[incoming.id];
    for (const Json& reply : list) {
      if (!reply.is_object()) fault(incoming_name + ": each reply is an object");
      Protocol::Rule rule;
      rule.call = &protocol->named(reply.value("call", Json()), incoming_name);
      const std::string where = incoming_name + " -> " + rule.call->name;
      if (reply.contains("args")) {
        if (!reply["args"].is_array()) fault(where + ": \"args\" must be a list");
        if (static_cast<int32_t>(reply["args"].size()) != rule.call->args)
          fault(
              fmt::format("{}: {} values for a format of {}", where, reply["args"].size(), rule.call->args));
        rule.args.emplace();
        for (const Json& value : reply["args"]) {
          // Here 0 can mean a literal or the text "$0", so the next line asks again whether the
          // value is a reference. With two incoming values "$2" passes, and "$0" and "$3" are
          // refused.
          const int reference = reference_in(value).value_or(0);
          if (reference_in(value) && (reference < 1 || reference > incoming.args))
            fault(fmt::format("{}: {} names no value of {}", where, value.get<std::string>(), incoming_name));
          rule.args->push_back({reference ? Json() : value, reference});
        }
      } else if (rule.call->args != incoming.args) {
        // Only the counts are compared. A value of the wrong kind, such as the text "abc" for a
        // number, shows up when answer packs it.
        fault(where + ": without \"args\" the two formats need as many values");
      }
      if (reply.contains("cipher")) {
        const Json& cipher = reply["cipher"];
        if (!cipher.is_number_integer() || cipher.get<int64_t>() < 0 || cipher.get<int64_t>() > 255)
          fault(where + ": \"cipher\" must lie in 0 to 255");
        rule.cipher = static_cast<uint8_t>(cipher.get<int64_t>());
      }
      rules.push_back(std::move(rule));
    }
  }
  protocol_ = std::move(protocol);
}

GameScript GameScript::from_file(const std::filesystem::path& file) {
  std::string text;
  try {
    text = base::read_file_text(file);
  } catch (const std::exception& failure) {
    fault(failure.what());
  }
  return GameScript(text);
}

// Defaulted here, where Protocol is complete, so that its owner can delete it. A moved-from script
// has no table and must not be asked again.
GameScript::GameScript(GameScript&&) noexcept = default;
GameScript::~GameScript() = default;

// Null for an unknown id. The text belongs to the script's table, so the pointer must not outlive
// it.
const std::string* GameScript::format_of(uint16_t id) const {
  const auto found = protocol_->by_id.find(id);
  return found == protocol_->by_id.end() ? nullptr : &found->second->format;
}

GameScript::Answer GameScript::answer(uint16_t id, base::ByteView message) const {
  // An unknown id throws std::out_of_range here; format_of tells beforehand whether an id is
  // known.
  const Protocol::Call& incoming = *protocol_->by_id.at(id);
  std::vector<Json> received;
  int32_t at = wire::kHeaderSize;
  wire::unpack_values<wire::End::Server>(message, at, incoming.format, JsonSink{received});

  // A rule without args or cipher sends the values back under the same call. It is a named local
  // because the plan below only points at it.
  const Protocol::Rule echo{&incoming, std::nullopt, std::nullopt};
  const auto rules = protocol_->rules.find(id);
  const std::span<const Protocol::Rule> plan =
      rules == protocol_->rules.end() ? std::span(&echo, 1) : std::span(rules->second);
  Answer answer;
  answer.log = shown(incoming.name, received) + " ->";
  for (const Protocol::Rule& rule : plan) {
    std::vector<Json> values;
    if (rule.args) {
      for (const Arg& arg : *rule.args)
        values.push_back(arg.reference ? received[arg.reference - 1] : arg.literal);
    } else {
      values = received;
    }
    Reply reply{{}, rule.cipher};
    // Writes straight into reply.message, so the reply may be moved away only once packing is
    // done.
    MessageOut out{reply.message};
    JsonValues in(values, rule.call->name);
    wire::pack_header(rule.call->id, out);
    if (const auto packing = wire::pack_values<wire::End::Server>(rule.call->format, in, out))
      fault(fmt::format("{}: a '{}' value of {} bytes is over its length field", rule.call->name,
                        packing->letter, packing->size));
    // The header counts too: 524287 bytes pass, 524288 do not. A fault also drops the replies
    // already built for this message.
    if (reply.message.size() > kLargestMessage)
      fault(fmt::format("{}: {} bytes is over the client's cap", rule.call->name, reply.message.size()));
    answer.log += " " + shown(rule.call->name, values);
    if (rule.cipher) answer.log += fmt::format(" [cipher {}]", *rule.cipher);
    answer.replies.push_back(std::move(reply));
  }
  // Only a call listed with no replies gets here, since an echo is a plan of one rule.
  if (plan.empty()) answer.log += " nothing";
  return answer;
}

}  // namespace devserver
