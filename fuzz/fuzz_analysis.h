#pragma once
// The analysis and document layers over a fuzzed image.

#include "model/Structu.h"
#include "model/recorder_image.h"

void FuzzAnalysis(const kovl::RecorderImage& image, kovl::DateTime startOfPeriod);
