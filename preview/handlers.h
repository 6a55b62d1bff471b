// The command handlers the tables point to (style_commands.cpp, layout_commands.cpp, image_commands.cpp).
#pragma once

#include <string_view>

#include "preview/command_table.h"

namespace preview {

// Parameter byte i.
inline int Param(std::string_view params, size_t i) { return static_cast<uint8_t>(params[i]); }

// Characters per inch of the pitch in force, as users write it ("17.14").
std::string CpiText(const Machine& m);

// Character style and pitch.
void BoldOn(Machine& m, const Command& c, std::string_view p);
// The handlers share one signature so that a table row can hold any of them. EscapeCommand calls
// them with exactly the bytes ParamLength counted, after checking that they are all there. A
// handler may therefore read up to its row's count with Param, which does no bounds check of its
// own.
void BoldOff(Machine& m, const Command& c, std::string_view p);
void DoubleStrikeOn(Machine& m, const Command& c, std::string_view p);
void DoubleStrikeOff(Machine& m, const Command& c, std::string_view p);
void ItalicOn(Machine& m, const Command& c, std::string_view p);
void ItalicOff(Machine& m, const Command& c, std::string_view p);
void Underline(Machine& m, const Command& c, std::string_view p);
void Script(Machine& m, const Command& c, std::string_view p);
void ScriptOff(Machine& m, const Command& c, std::string_view p);
void DoubleWidth(Machine& m, const Command& c, std::string_view p);
// Runs for ESC SO; a bare SO byte goes to ShiftOut among the control codes instead.
void LineDoubleWidth(Machine& m, const Command& c, std::string_view p);
void DoubleHeight(Machine& m, const Command& c, std::string_view p);
void Quality(Machine& m, const Command& c, std::string_view p);
void Proportional(Machine& m, const Command& c, std::string_view p);
void ProprinterProportional(Machine& m, const Command& c, std::string_view p);
void Pica(Machine& m, const Command& c, std::string_view p);
void Elite(Machine& m, const Command& c, std::string_view p);
void Fifteen(Machine& m, const Command& c, std::string_view p);
// Runs for ESC SI; a bare SI byte goes to ShiftIn.
void Condensed(Machine& m, const Command& c, std::string_view p);
void MasterSelect(Machine& m, const Command& c, std::string_view p);
void PrintMode(Machine& m, const Command& c, std::string_view p);
void ExtraSpacing(Machine& m, const Command& c, std::string_view p);
// Character tables.
void CharacterTable(Machine& m, const Command& c, std::string_view p);
void UpperAsCharacters(Machine& m, const Command& c, std::string_view p);
void UpperAsControls(Machine& m, const Command& c, std::string_view p);
void International(Machine& m, const Command& c, std::string_view p);
void RawCharacters(Machine& m, const Command& c, std::string_view p);
void OneRawCharacter(Machine& m, const Command& c, std::string_view p);

// Line spacing, feeds, page, margins, positions, tabs, reset.
void EighthInch(Machine& m, const Command& c, std::string_view p);
void SevenSeventySecond(Machine& m, const Command& c, std::string_view p);
void SixthInch(Machine& m, const Command& c, std::string_view p);
void StoredSpacing(Machine& m, const Command& c, std::string_view p);
void SpacingFeedUnits(Machine& m, const Command& c, std::string_view p);
void SpacingA(Machine& m, const Command& c, std::string_view p);
void StoreSpacingA(Machine& m, const Command& c, std::string_view p);
void SpacingPlus(Machine& m, const Command& c, std::string_view p);
void SpacingThreeSixty(Machine& m, const Command& c, std::string_view p);
void FeedOnce(Machine& m, const Command& c, std::string_view p);
void ReverseFeed(Machine& m, const Command& c, std::string_view p);
void PageLength(Machine& m, const Command& c, std::string_view p);
void SkipPerforation(Machine& m, const Command& c, std::string_view p);
void CancelSkip(Machine& m, const Command& c, std::string_view p);
void LeftMargin(Machine& m, const Command& c, std::string_view p);
void RightMargin(Machine& m, const Command& c, std::string_view p);
void Margins(Machine& m, const Command& c, std::string_view p);
void AbsolutePosition(Machine& m, const Command& c, std::string_view p);
void RelativePosition(Machine& m, const Command& c, std::string_view p);
void TabStops(Machine& m, const Command& c, std::string_view p);
void VerticalTabStops(Machine& m, const Command& c, std::string_view p);
void DefaultTabs(Machine& m, const Command& c, std::string_view p);
void Skip(Machine& m, const Command& c, std::string_view p);
void AutoLineFeed(Machine& m, const Command& c, std::string_view p);
void Reset(Machine& m, const Command& c, std::string_view p);

// Bit images.
void Image(Machine& m, const Command& c, std::string_view p);
void ImageStar(Machine& m, const Command& c, std::string_view p);
void NinePinImage(Machine& m, const Command& c, std::string_view p);
// Changes the density that Image uses for one of ESC K, L, Y and Z from then on. ImageStar and
// NinePinImage are not affected, as they carry their density in their first parameter.
void ReassignImage(Machine& m, const Command& c, std::string_view p);

}  // namespace preview
