#pragma once
// The table window's load step.

namespace qelvo {

struct Game;

// The table window's load step: options, card back, pile layout and every start value.
void Form_Load(Game& g);

// Connects the load step to the table window.
void wireTableLoad(Game& g);

}  // namespace qelvo
