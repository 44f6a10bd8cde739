#pragma once
// Pictures to import, drawn by our own code: a photo-like landscape for the Background, a crest
// on a plain key colour for the Logo and a small tileable stone texture for the Buttons. They
// sit beside the program in Images/ so a new user has something to load, and the benchmarks
// draw their large photo with the same code. Every pixel depends only on the size asked for.

#include <QImage>
#include <QString>

namespace qor::samplegen {

// Sky and sun gradients, rolling hills, a lake, a few trees and film grain, in RGB32.
QImage DrawLandscape(int width, int height);

// A 160 x 192 heraldic crest on magenta (255, 0, 255), 8-bit with the key colour at entry 0.
QImage DrawCrest();

// A 64 x 64 wall of stone blocks whose edges meet when tiled, 8-bit.
QImage DrawStoneTexture();

// Writes "Sunset Hills.jpg" (800 x 600), "Crest.bmp" and "Textures/Stone.bmp" into folder,
// creating the folders as needed. Throws std::runtime_error on failure.
void WriteSamplePictures(const QString& folder);

}  // namespace qor::samplegen
