// The line protocol between the quote server and its clients: one message a line, its tokens
// separated by single blanks, each token with '%', control characters and blanks written as
// %XX. Numbers travel in their shortest exact decimal form; "?" is a value that cannot be read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx::quotes {

// The longest line either side accepts (without its line end); a peer that sends a longer one is
// dropped.
constexpr std::size_t kMaxLineLength = 1 << 20;
// The most records a client takes from one pushed batch (REC lines up to END); the rest are
// dropped.
constexpr std::size_t kMaxPushedBatch = 1000;

std::string EncodeToken(std::string_view text);
std::string DecodeToken(std::string_view token);
// A line of encoded tokens (no line end).
std::string JoinTokens(const std::vector<std::string>& tokens);
// The decoded tokens of a line (a trailing CR is ignored).
std::vector<std::string> SplitTokens(std::string_view line);

std::string NumberToken(double value);  // "?" for NaN
// False when the token is neither a finite number nor "?" (which gives NaN).
bool ParseNumberToken(const std::string& token, double& value);
bool ParseIntToken(const std::string& token, long long& value);

// Takes the complete lines out of a receive buffer; false when a line, complete or not, is longer
// than the limit (the lines before it are taken).
bool TakeLines(std::string& buffer, std::vector<std::string>& lines);

// The next complete line of Buffer from At (At moves past its line end): Taken, None (no line
// end yet) or TooLong (a line, complete or not, longer than the limit).
enum class TLineResult { Taken, None, TooLong };
TLineResult NextLine(std::string_view buffer, std::size_t& at, std::string_view& line);

}  // namespace vx::quotes
