/*
 * Two constant tables hold the defaults, and each setter copies its table over the whole of the
 * caller's struct. Nothing set before the call survives, so a value read from a configuration has
 * to be applied afterwards.
 */
#include "tarvex3/settings.h"

namespace tarvex3 {

namespace {

// The PC text colours the defaults use.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kBlue = 1;
constexpr uint8_t kGreen = 2;
constexpr uint8_t kCyan = 3;
constexpr uint8_t kRed = 4;
constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kWhite = 15;

constexpr ColourTable kDefaultColours = {
    .normalFg = kLightGrey,
    .normalBg = kBlack,
    .mainMenuColours = {.fg = kBlue, .bg = kRed, .hotFg = kWhite},
    .subMenuColours = {.fg = kGreen, .bg = kRed, .hotFg = kWhite},
    .innerMenuColours = {.fg = kBlack, .bg = kCyan, .hotFg = kWhite},
    .spareFg = kBlack,
    .spareBg = kLightGrey,
    .helpFg = kBlack,
    .helpBg = kLightGrey,
    .errorFg = kBlack,
    .errorBg = kLightGrey,
};

// The right margin repeats the value of kDefaultRightMargin in the header as a literal, so a
// change to one has to be made in the other too.
constexpr FrontEndSettings kDefaultSettings = {
    .rightMargin = 78,
    .leftMargin = 1,
    .topMargin = 6,
    .linesPerPage = 54,
    .startMode = 0,
    .autoSaveValue = 0,
    .numericParameter = false,
    .noBeep = false,
    .insertMode = false,
    .wordWrap = false,
    .autoIndent = false,
    .effectsOption = false,
    .justification = false,
    .autoSave = false,
};

}  // namespace

void SetDefaultColours(ColourTable& colours) { colours = kDefaultColours; }

void SetDefaultSettings(FrontEndSettings& settings) { settings = kDefaultSettings; }

}  // namespace tarvex3
