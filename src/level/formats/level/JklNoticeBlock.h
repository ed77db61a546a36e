#pragma once
// The fixed notice block of the COPYRIGHT section that the game checks in every level file:
// 34 rows of exactly 32 characters. The game refuses a level whose 1,088 characters differ.

#include <array>
#include <string>
#include <string_view>

namespace mox {

inline constexpr int kJKLNoticeRows = 34;
inline constexpr int kJKLNoticeRowLength = 32;

// The rows of the block, top to bottom.
extern const std::array<std::string_view, kJKLNoticeRows> JKLNoticeRows;

// The block as the JKL writer writes it: the rows joined by CR LF, with no line end after the
// last row (1,154 characters).
const std::string& JKLNoticeBlock();

} // namespace mox
