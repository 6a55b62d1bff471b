// The block: two marked cursor positions and the buffer that holds the text between them.
#pragma once

#include <string>
#include <vector>

namespace tarvex {

enum class BlockStage { None = 0, BeginMarked = 1, Held = 2 };

struct BlockState {
  BlockStage stage = BlockStage::None;
  int beginLine = 0, beginPos = 0;
  int endLine = 0, endPos = 0;
  std::vector<std::string> buffer;  // one entry per document line the block touches
};

}  // namespace tarvex
