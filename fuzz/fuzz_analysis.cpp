#include "fuzz/fuzz_analysis.h"

void FuzzAnalysis(const kovl::RecorderImage& image) { (void)image; }
