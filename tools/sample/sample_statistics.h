#pragma once
// Statistics of the sample (page 8 totals and counters, load spectra pages 9..13, time spectra
// pages 14..21), accumulated over the whole history, so they cover far more cycles than the
// cycle ring keeps. Rules: the crane spectrum counts every cycle at its crane load; a winch
// spectrum counts the cycles in which that winch lifted, at the winch's load; a time spectrum
// adds every working second at the load of that second.

#include "model/recorder_image.h"
#include "tools/sample/sample_history.h"

namespace kovl {

// Leaves the three ring pointers (page 8 offsets 52..63) to the ring and log writers.
void WriteSampleStatistics(RecorderImage& image, const SampleHistory& history);

} // namespace kovl
