// MP3 encoding through LAME, with the Info/LAME tag that carries encoder delay and padding so
// decoders give back exactly the samples we wrote (a loop then repeats without a gap).
#pragma once

#include <string>

#include "dsp.h"

namespace snd {

// Mono, 44.1 kHz, variable bit rate at the given LAME quality (0 best .. 9 smallest).
// A loop is encoded with a little of its own end before it and of its start after it, and the
// tag's delay and padding are widened to cut them off again: the codec then meets the seam as
// ordinary continuous signal instead of a start from silence, which would click.
// Returns false, with a message on standard error, when the file cannot be written.
bool writeMp3(const std::string& path, const Buffer& pcm, int vbrQuality, bool loop);

}  // namespace snd
