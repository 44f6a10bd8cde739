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
// Quantises rgb, a 32-bit picture, into dib. The pixels are turned into the library's byte
// order where they are rather than copied, which would take as much memory as the picture.
// With keepAlpha the pixels' alpha is 0 or 255 and the transparent ones end on one entry,
// which is returned; otherwise alpha is ignored and the result is -1. The library's progress
// is reported from kReadPercent up to just below kDonePercent. The speed is libimagequant's,
// 1 (slowest) to 10; other speeds than kQuantiseSpeed are for the import benchmark.
int Quantise(QImage& rgb, Dib& dib, Progress& progress, bool keepAlpha = false,
             int speed = kQuantiseSpeed);
// Takes the picture by value so that a caller handing over its only copy has it converted and
// quantised in place, and freed as soon as it is converted.
Dib TruecolourToEightBit(QImage image, Progress& progress, int speed = kQuantiseSpeed);

}  // namespace qor::decoders
