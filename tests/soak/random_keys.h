// Random keys for tarvex, by their script names, weighted towards what opens menus, dialogues and boxes: ESC,
// Enter, the function keys and the menus' hot letters. No key can type ".", "/", "\" or ":", so a file name
// typed into a box always names a file in the current directory.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace tarvex_test {

struct WeightedKey {
  std::string_view name;  // a token of HeadlessConsole::Keys
  int weight;
};

inline constexpr auto kRandomKeys = std::to_array<WeightedKey>({
    // Menus and the answers of their boxes.
    {"Esc", 40}, {"Enter", 24},
    {"V", 4}, {"F", 6}, {"P", 6}, {"O", 6}, {"H", 3}, {"Q", 4},                        // main menu
    {"N", 3}, {"E", 3}, {"L", 4}, {"C", 4}, {"B", 3}, {"U", 3}, {"D", 3}, {"I", 3}, {"S", 5}, {"R", 4},
    {"T", 4}, {"M", 4}, {"W", 3}, {"A", 3},                                             // submenus
    {"y", 5}, {"n", 5}, {"Y", 2},
    {"1", 3}, {"2", 3}, {"3", 3}, {"4", 2}, {"5", 2}, {"6", 2}, {"7", 2}, {"0", 2}, {"9", 2},
    // Function keys.
    {"F1", 8}, {"F2", 8}, {"F3", 10}, {"F4", 8}, {"F5", 10}, {"F6", 6}, {"Shift-F1", 6}, {"Shift-F2", 2},
    {"Shift-F3", 8}, {"Shift-F5", 6}, {"Alt-F1", 3}, {"F7", 1}, {"F10", 1}, {"F11", 1}, {"F12", 1},
    {"Ctrl-F1", 1}, {"Alt-F2", 1}, {"Shift-F4", 1},
    // Editing and moving.
    {"Bksp", 12}, {"Del", 8}, {"Ins", 4}, {"Tab", 6}, {"Shift-Tab", 1}, {"Space", 12},
    {"Left", 8}, {"Right", 8}, {"Up", 8}, {"Down", 8}, {"Home", 4}, {"End", 4}, {"PgUp", 3}, {"PgDn", 3},
    {"Ctrl-PgUp", 2}, {"Ctrl-PgDn", 2}, {"Ctrl-Left", 3}, {"Ctrl-Right", 3}, {"Ctrl-Home", 1},
    {"Ctrl-End", 1}, {"Ctrl-Up", 1}, {"Ctrl-Down", 1},
    // Text, and characters that are not plain text.
    {"a", 3}, {"b", 2}, {"e", 3}, {"s", 2}, {"t", 2}, {"x", 1}, {"z", 1}, {"~", 1}, {"-", 1}, {",", 1},
    {"#20", 1}, {"#130", 2}, {"#200", 1}, {"#254", 1}, {"#255", 1}, {"#0", 1}, {"#26", 1}, {"#14", 1},
    {"Ctrl-A", 1}, {"Ctrl-Y", 1}, {"Ctrl-Z", 1},
});

// Draws keys from kRandomKeys by weight.
class RandomKeys {
 public:
  RandomKeys() {
    int sum = 0;
    for (size_t i = 0; i < kRandomKeys.size(); ++i) cumulative_[i] = sum += kRandomKeys[i].weight;
  }

  std::string_view Next(std::mt19937& random) const {
    const int draw = static_cast<int>(random() % static_cast<uint32_t>(cumulative_.back()));
    size_t i = 0;
    while (cumulative_[i] <= draw) ++i;
    return kRandomKeys[i].name;
  }

  // The key that one byte of fuzz input stands for, by its place in the table: those at its start (ESC, Enter,
  // the menu letters) stand for one byte value more than the rest.
  static std::string_view OfByte(uint8_t byte) { return kRandomKeys[byte % kRandomKeys.size()].name; }

 private:
  std::array<int, kRandomKeys.size()> cumulative_{};
};

}  // namespace tarvex_test
