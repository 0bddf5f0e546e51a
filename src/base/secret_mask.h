#pragma once
// Log lines reach files that are uploaded, so secrets inside them are masked first. Only the line
// is changed; whoever needs the secret gets the original text.
#include <string>
#include <string_view>

namespace base {

/// What a masked value becomes.
inline constexpr std::string_view kMasked = "***";

/// True for names that hold a secret: tokens, tickets, sessions, signatures, receipts, passwords
/// (case-blind, '_' and '-' ignored, so "access_token", "accessToken" and "receipt-data" all count).
bool is_secret_name(std::string_view name);

/// The text with the value of every secret member replaced by kMasked: JSON members with a text value
/// ("token":"abc", also inside JSON that is itself quoted, \"token\":\"abc\") and form or query pairs
/// (token=abc, up to '&' or a blank). Everything else is kept byte for byte.
std::string mask_secrets(std::string_view text);

}  // namespace base
