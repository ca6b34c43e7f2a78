#pragma once

#include <string>

#include "chart/Line.h"

class CTarvelloWindow;

// The window's side of the drawing objects after the four lines: a text
// note's text, and the orders a position object describes.

// The text note of the active chart waiting for its text gets `text` (""
// removes it); false when none waits.
bool AnswerNoteText(CTarvelloWindow& window, const std::string& text);

// The chosen position object's order: at market at the current bar, or an
// entry order at its entry (a limit or a stop, by the side of the market it
// lies on); with its stop and target, on whole points. A refused order
// leaves the next order's levels as they were.
bool PlacePositionOrder(CTarvelloWindow& window, bool pending);

// The lots a position object stands for: risk-sized at its own stop when a
// risk is set, the lot box's size otherwise.
double PositionLots(const CTarvelloWindow& window, const CLine& position);
