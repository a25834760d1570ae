#pragma once
// The protocol's floor for a whole-image read: a bare blocking client on a loopback socket that
// sends the same requests and keeps the same pauses (readiness, 50 ms, then 746 times a request,
// the 529-byte reply and 2 ms), with nothing else. The read benchmarks measure against it in the
// same run and report the ratio (floor_timing.h).

namespace kovl {
struct RecorderImage;
}

namespace kovl::bench {

// The floor read on the connected socket `fd`; false when the simulator stops answering.
bool BareRead(int fd, RecorderImage& image);

} // namespace kovl::bench
