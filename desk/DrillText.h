#pragma once

// The drill as the session prints it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desk/Drill.h"

// How a bar's time is shown: a blind run's formatter masks the date.
using DrillTimeFn = std::function<std::string(std::int64_t time)>;

// "drill <on|off> horizon <N> question <time|-> answered <n> resolved <m>
// skipped <k> brier <x.xxxx|->", then for every calibration bin with
// answers "bin <low-high> <count> <mean confidence %> <hit rate %>".
std::vector<std::string> DrillLines(const CDrill& drill, const DrillTimeFn& formatTime);
