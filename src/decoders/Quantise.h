#pragma once
// Truecolour pictures to 8 bits: a picture of at most 256 colours is mapped exactly, any other
// is quantised by libimagequant.

#include <QImage>

#include "decoders/DecodeSupport.h"
#include "platform/Dib.h"

namespace qor::decoders {

// libimagequant's speed, 1 (slowest) to 10. Fuzzing builds take its fastest: the library is not
// what they test, and its best search costs a tenth of a second even on a tiny picture there.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int kQuantiseSpeed = 10;
#else
// The best: speed 2 is as good but no faster over a whole import, and from 3 on the library
// drops its contrast maps and loses 1.4 dB (bench/results/import-speed.md).
constexpr int kQuantiseSpeed = 1;
#endif

// A picture of at most 256 colours needs no quantising: each colour gets an entry, in the
// order the colours first appear. With keepAlpha the pixels' alpha is 0 or 255 and every
// transparent pixel is 0, so transparency takes an entry as one more colour would. Returns
// false, leaving dib half written, past 256 colours.
bool MapExactly(const QImage& rgb, Dib& dib, bool keepAlpha = false);
// Quantises rgb, a 32-bit picture, into dib, without dithering: libimagequant searches the
// palette (on a smaller copy of a large picture), each entry is then moved to the mean of the
// pixels nearest to it, and each pixel takes its nearest entry. The work is shared among the
// machine's cores; the result does not depend on how many there are. With keepAlpha the
// pixels' alpha is 0 or 255 and the transparent ones end on one entry of their own, which is
// returned; otherwise alpha is ignored and the result is -1. Progress is reported from
// kReadPercent up to just below kDonePercent. The speed is libimagequant's, 1 (slowest) to
// 10; other speeds than kQuantiseSpeed are for the import benchmark.
int Quantise(const QImage& rgb, Dib& dib, Progress& progress, bool keepAlpha = false,
             int speed = kQuantiseSpeed);
// Takes the picture by value so that a caller handing over its only copy has it converted and
// quantised in place, and freed as soon as it is converted.
Dib TruecolourToEightBit(QImage image, Progress& progress, int speed = kQuantiseSpeed);

}  // namespace qor::decoders
