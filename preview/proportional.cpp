/*
 * Looks up the advance of a printable ASCII character in a table of steps and gives one fixed
 * width to the others.
 */
#include "preview/proportional.h"

namespace preview {
namespace {

constexpr int32_t kStep = 9;  // 1/120 inch
constexpr int32_t kWidest = 12;

// Steps of 1/120 inch for 32 (space) to 126 (~).
constexpr uint8_t kSteps[95] = {
    6, 6, 6, 12, 9, 12, 11, 5, 5, 5, 7, 12, 5, 5, 5, 5,      // space ! " # $ % & ' ( ) * + , - . /
    9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 5, 5, 12, 12, 12, 7,       // 0-9 : ; < = > ?
    12, 10, 10, 10, 11, 9, 8, 11, 11, 5, 5, 9, 8, 12, 10, 11,  // @ A-O
    8, 11, 10, 9, 9, 10, 10, 12, 10, 9, 10, 5, 5, 5, 12, 7,  // P-Z [ \ ] ^ _
    7, 9, 9, 8, 9, 9, 5, 9, 9, 5, 5, 8, 5, 12, 9, 9,         // ` a-o
    9, 9, 6, 7, 5, 9, 8, 11, 8, 8, 7, 9, 5, 9, 12,           // p-z { | } ~
};

}  // namespace

int32_t ProportionalWidth(uint8_t ch) {
  // Tested before indexing: 127 would read entry 95, one past the end, and a code below 32 would
  // give a negative index.
  if (ch < 32 || ch > 126) return kWidest * kStep;
  // 'A' is 65, so entry 33, 10 steps: 90 units.
  return kSteps[ch - 32] * kStep;
}

}  // namespace preview
