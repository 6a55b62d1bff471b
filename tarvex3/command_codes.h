// The command codes the leaves of the menu tree return, each number written here only. The main screen
// acts on Quit and discards the others.
#pragma once

#include <cstdint>

namespace tarvex3 {

enum CommandCode : uint16_t {
  kNoCommand = 0,  // the user left the main menu with ESC
  // File
  kLoadFileCode = 1,
  kSaveCode = 2,
  kAsciiSaveCode = 3,
  kPrintCode = 4,
  kWordcountCode = 5,
  kCopyFileCode = 6,
  kRenameCode = 7,
  kDeleteFileCode = 8,
  kNextFileCode = 9,
  kQuitCode = 10,
  // Edit, Delete
  kDeleteToCode = 11,
  kDeleteLineCode = 12,
  kDeleteParagraphCode = 13,
  kDeletePageCode = 14,
  // Edit, Block
  kMarkBlockCode = 15,
  kRemoveBlockCode = 16,
  kCopyBlockCode = 17,
  kPasteBlockCode = 18,
  // Edit
  kSearchCode = 19,
  kReplaceCode = 20,
  kSearchNextCode = 21,
  kBookmarkCode = 22,
  kGotoCode = 23,
  kUndeleteCode = 24,
  // Options
  kPrintOptionsCode = 25,
  // Printer, Effects: effect i (0 NLQ to 10 subscript) On is kFirstEffectCode + 2 i, Off the code after it.
  kFirstEffectCode = 26,
  // Printer, Control
  kLineFeedCode = 48,
  kFormFeedCode = 49,
  kCharacterSetCode = 50,
  kLineSpacingCode = 51,
  kMicroSpacingCode = 52,
  kPageLengthCode = 53,
  kResetCode = 54,
  // Printer
  kUserCodesCode = 55,
  kMacrosCode = 56,
  // Misc
  kCalculatorCode = 57,
  kDosShellCode = 58,
  kAlternateCharsCode = 59,
  kLineDrawCode = 60,
  kTypewriterCode = 61,
};

inline constexpr uint16_t kFirstCommandCode = kLoadFileCode;
inline constexpr uint16_t kLastCommandCode = kTypewriterCode;
inline constexpr uint16_t kEffectCount = 11;
static_assert(kFirstEffectCode + 2 * kEffectCount == kLineFeedCode, "the effects lie between Options and Control");

}  // namespace tarvex3
