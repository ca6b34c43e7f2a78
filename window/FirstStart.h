#pragma once

#include <string>

class CTarvelloWindow;

// A first start: with no pair imported, the window offers to import a file of
// the trainee's own or to create the sample history, instead of showing an
// empty chart. Does nothing when a pair is there or the offer is declined.
void OfferFirstHistory(CTarvelloWindow& window);

// Where the sample history's file is written: beside the history folder.
std::string SampleHistoryPath(const std::string& historyFolder);
