#pragma once
// The analysis and document layers over a fuzzed image.

#include <cstddef>

#include "model/Structu.h"
#include "model/recorder_image.h"

// `row` picks the list rows the operation viewer opens (modulo the list sizes).
void FuzzAnalysis(const kovl::RecorderImage& image, kovl::DateTime startOfPeriod, std::size_t row);
