#pragma once

#include <string>
#include <vector>

#include "indicators/IndicateKind.h"

// The table of indicator kinds. A kind's number is its place in the table;
// saved runs store it, so a kind keeps its place and new kinds go last.

int IndicateKindCount();
// The kind of number `type`; nullptr for none.
const IndicateKind* FindIndicateKind(int type);
// The number of the kind named `name` ("MA", "MOM"), or -1.
int IndicateKindNamed(const std::string& name);
// The id of the menu command that adds a kind, or 0.
int IndicateAddCommand(int type);
// The kind a menu command adds, or -1.
int IndicateKindOfAddCommand(int id);
// Every kind, in the order the indicator menu lists them.
std::vector<int> IndicateMenuOrder();
