// The CP437 glyphs tarvex draws its frames with and keeps in its ruler, each byte written here only.
#pragma once

namespace tarvex::glyph {

// Lines and corners.
inline constexpr char kSingleLine = static_cast<char>(196);         // ─
inline constexpr char kDoubleLine = static_cast<char>(205);         // ═
inline constexpr char kDoubleBar = static_cast<char>(186);          // ║
inline constexpr char kDoubleTopLeft = static_cast<char>(201);      // ╔
inline constexpr char kDoubleTopRight = static_cast<char>(187);     // ╗
inline constexpr char kDoubleBottomLeft = static_cast<char>(200);   // ╚
inline constexpr char kDoubleBottomRight = static_cast<char>(188);  // ╝
// Where a single line meets a double bar: the corners of the text window's frame.
inline constexpr char kMixedTopLeft = static_cast<char>(214);      // ╓
inline constexpr char kMixedTopRight = static_cast<char>(183);     // ╖
inline constexpr char kMixedBottomLeft = static_cast<char>(211);   // ╙
inline constexpr char kMixedBottomRight = static_cast<char>(189);  // ╜

// The ruler (Settings::ruler): the left mark, the rule with tab stops and bell positions, the right mark.
inline constexpr char kLeftMark = static_cast<char>(192);   // └
inline constexpr char kRightMark = static_cast<char>(217);  // ┘
inline constexpr char kRule = kSingleLine;
inline constexpr char kTabStop = static_cast<char>(197);  // ┼
inline constexpr char kBell = 14;                         // ♫

}  // namespace tarvex::glyph
