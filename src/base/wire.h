#pragma once
// The game-server wire format, shared by the client's connection and the development server.
//
// A message is a uint16 call id, an int32 that is 0 when sent and ignored when read, then the
// values of the call's format, back to back: no length field, no marker. Only the format that
// both ends registered for an id tells where a message ends. All numbers are little-endian.
//
// Format letters, as the client sends / as the client reads:
//   b 1 byte 0 or 1 / boolean        C 1 byte / 0..255        c 2 bytes / 1 byte, -128..127
//   h, H 2 bytes / int16, uint16     i, I 4 bytes / int32, uint32     f float32     d float64
//   s 1-byte length + bytes          S, U 2-byte length + bytes       A int32 length + bytes
// A blank or a comma between letters carries no value. "c" is the one letter whose widths differ,
// so a server reads two bytes for it and sends one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "base/bytes.h"
#include "base/failure.h"

namespace base::wire {

inline constexpr int32_t kHeaderSize = 6;
inline constexpr std::string_view kTypeLetters = "bCchHiIfdsSUA";

/// Which end packs or reads: the widths of "c" depend on it.
enum class End { Client, Server };

constexpr bool is_type_letter(char c) { return c != 0 && kTypeLetters.find(c) != std::string_view::npos; }
constexpr bool is_separator(char c) { return c == ' ' || c == ','; }
/// The count of type letters.
int32_t count_args(std::string_view format);

/// The rolling cipher: each byte is XORed with the state, and the state then advances by the plain
/// byte, so a stream enciphered in any split deciphers in any other from the same start value.
void encipher(std::span<uint8_t> bytes, uint8_t& state);
void decipher(std::span<uint8_t> bytes, uint8_t& state);

/// A number as a script holds it: integers keep their 64 bits.
struct Number {
  bool integral = true;
  int64_t integer = 0;
  double real = 0;
  double as_double() const { return integral ? static_cast<double>(integer) : real; }
  bool negative() const { return integral ? integer < 0 : real < 0; }
};

/// An integer field's value: truncated toward zero and clamped to int32 (to uint32 for
/// `unsigned_range`); NaN is 0. Narrower fields then take the low bits.
int64_t to_field(const Number& number, bool unsigned_range);

struct PackFault {
  enum class Kind { BadLetter, TooLong } kind;
  char letter = 0;
  size_t size = 0;  ///< the byte count of a value too long for its length field
};

template <class Out>
void pack_header(uint16_t id, Out& out) {
  out.field(id);
  out.field(int32_t{0});
}

/// Writes the values of `format`, taking one from `in` per letter: in.boolean(), in.number()
/// (a Number), in.text() for "s", "S", "A" and in.bytes() for "U" (both optional<string_view>).
/// Every field goes to `out` in order: out.field(T) for numbers and lengths, out.body(ByteView)
/// for a block's bytes. Stops at the first fault, having written the fields before it.
template <End end, class In, class Out>
std::optional<PackFault> pack_values(std::string_view format, In& in, Out& out) {
  using Kind = PackFault::Kind;
  const auto block = [&]<class Length>(std::optional<std::string_view> bytes,
                                       char letter) -> std::optional<PackFault> {
    const std::string_view body = bytes.value_or(std::string_view());
    if (body.size() > static_cast<size_t>(std::numeric_limits<Length>::max()))
      return PackFault{Kind::TooLong, letter, body.size()};
    out.field(static_cast<Length>(body.size()));
    if (!body.empty()) out.body(as_bytes(body));
    return std::nullopt;
  };
  for (const char letter : format) {
    if (is_separator(letter)) continue;
    std::optional<PackFault> fault;
    switch (letter) {
      case 'b':
        out.field(static_cast<bool>(in.boolean()));
        break;
      case 'C':
        out.field(static_cast<uint8_t>(to_field(in.number(), false)));
        break;
      case 'c':
        if constexpr (end == End::Client)
          out.field(static_cast<int16_t>(to_field(in.number(), false)));
        else
          out.field(static_cast<uint8_t>(to_field(in.number(), false)));
        break;
      case 'h':
        out.field(static_cast<int16_t>(to_field(in.number(), false)));
        break;
      case 'H':
        out.field(static_cast<uint16_t>(to_field(in.number(), false)));
        break;
      case 'i':
        out.field(static_cast<int32_t>(to_field(in.number(), false)));
        break;
      case 'I': {
        const Number number = in.number();
        if (number.negative())
          out.field(static_cast<int32_t>(to_field(number, false)));
        else
          out.field(static_cast<uint32_t>(to_field(number, true)));
        break;
      }
      case 'f':
        out.field(static_cast<float>(in.number().as_double()));
        break;
      case 'd':
        out.field(in.number().as_double());
        break;
      case 's':
        fault = block.template operator()<uint8_t>(in.text(), letter);
        break;
      case 'S':
        fault = block.template operator()<uint16_t>(in.text(), letter);
        break;
      case 'U':
        fault = block.template operator()<uint16_t>(in.bytes(), letter);
        break;
      case 'A':
        fault = block.template operator()<int32_t>(in.text(), letter);
        break;
      default:
        return PackFault{Kind::BadLetter, letter, 0};
    }
    if (fault) return fault;
  }
  return std::nullopt;
}

namespace detail {
template <class T>
bool read(ByteView data, int32_t& at, T& value) {
  if (at < 0 || static_cast<size_t>(at) + sizeof(T) > data.size()) return false;
  std::memcpy(&value, data.data() + at, sizeof(T));  // the supported targets are little-endian
  at += static_cast<int32_t>(sizeof(T));
  return true;
}
template <class Length>
bool read_block(ByteView data, int32_t& at, std::string_view& bytes) {
  int32_t from = at;
  Length length{};
  if (!read(data, from, length)) return false;
  if constexpr (std::is_signed_v<Length>) {
    if (length < 0) throw Failure(FailureKind::Argument, "CRPC.l_unpack:negative length");
  }
  if (data.size() - static_cast<size_t>(from) < static_cast<size_t>(length)) return false;
  bytes = as_text(data.subspan(static_cast<size_t>(from), static_cast<size_t>(length)));
  at = from + static_cast<int32_t>(length);
  return true;
}
}  // namespace detail

/// Reads the values of `format` from `data` at `at`, handing each to sink(index, value) with value
/// a bool, an int64_t, a double or a string_view of the block's bytes. The count of values, with
/// `at` past them; -1 when bytes are missing. A character that is no format letter, or a negative
/// length, throws Argument.
template <End end, class Sink>
int unpack_values(ByteView data, int32_t& at, std::string_view format, Sink&& sink) {
  int count = 0;
  const auto number = [&]<class T>(T) {
    T value{};
    if (!detail::read(data, at, value)) return false;
    if constexpr (std::is_floating_point_v<T>)
      sink(count, static_cast<double>(value));
    else
      sink(count, static_cast<int64_t>(value));
    return true;
  };
  const auto block = [&]<class Length>(Length) {
    std::string_view bytes;
    if (!detail::read_block<Length>(data, at, bytes)) return false;
    sink(count, bytes);
    return true;
  };
  for (const char letter : format) {
    if (is_separator(letter)) continue;
    bool ok = false;
    switch (letter) {
      case 'b': {
        uint8_t byte = 0;
        ok = detail::read(data, at, byte);
        if (ok) sink(count, byte != 0);
        break;
      }
      case 'C':
        ok = number(uint8_t{});
        break;
      case 'c':
        if constexpr (end == End::Client)
          ok = number(int8_t{});
        else
          ok = number(int16_t{});
        break;
      case 'h':
        ok = number(int16_t{});
        break;
      case 'H':
        ok = number(uint16_t{});
        break;
      case 'i':
        ok = number(int32_t{});
        break;
      case 'I':
        ok = number(uint32_t{});
        break;
      case 'f':
        ok = number(float{});
        break;
      case 'd':
        ok = number(double{});
        break;
      case 's':
        ok = block(uint8_t{});
        break;
      case 'S':
      case 'U':
        ok = block(uint16_t{});
        break;
      case 'A':
        ok = block(int32_t{});
        break;
      default:
        throw Failure(FailureKind::Argument, "CRPC.l_unpack:bad argment");
    }
    if (!ok) return -1;
    ++count;
  }
  return count;
}

enum class Cut {
  Whole,         ///< a message of `size` bytes is at the front
  Wait,          ///< its bytes have not all arrived
  IdOverLimit,   ///< a protocol error
  Unregistered,  ///< a protocol error
};

/// Cuts the message at the front of `data`. `values(id)` reads a registered id's values from
/// offset kHeaderSize and returns their byte count, or -1 when bytes are missing; nullopt when the
/// id is not registered. An id over `max_id` fails as soon as its two bytes are in.
template <class Values>
Cut cut_message(ByteView data, int64_t max_id, uint16_t& id, int32_t& size, Values&& values) {
  int32_t at = 0;
  if (!detail::read(data, at, id)) return Cut::Wait;
  if (id > max_id) return Cut::IdOverLimit;
  if (data.size() < static_cast<size_t>(kHeaderSize)) return Cut::Wait;
  const std::optional<int32_t> read = values(id);
  if (!read) return Cut::Unregistered;
  if (*read < 0) return Cut::Wait;
  size = kHeaderSize + *read;
  return Cut::Whole;
}

}  // namespace base::wire
