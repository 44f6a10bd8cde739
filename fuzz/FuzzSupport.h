#pragma once
// What the harnesses share: the fuzzer's bytes as Qt sees them, and a model holding a game's
// palette as opening a game leaves it, so the readers that work on an open game find one.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "engine/Colours.h"
#include "gamefiles/PaletteFile.h"
#include "model/Model.h"
#include "samplegen/GameFiles.h"
#include "samplegen/SampleGame.h"

namespace qor::fuzz {

inline QByteArrayView View(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

// A deep copy: Qt's readers may keep a QByteArray past the call.
inline QByteArray Copy(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

// The edition's generated menu palette read into the base palette. Read once per edition and
// copied, as the reading costs more than most inputs.
inline void OpenSamplePalette(Model& model, const QString& edition) {
  struct Opened {
    explicit Opened(const QString& name) {
      model.Game.Edition = name;
      const QByteArray file = samplegen::BuildPaletteFile(samplegen::SamplePalette(name));
      if (!ReadPalette(model, file, kDefaultDisplayTransparent)) __builtin_trap();
    }
    Model model;
  };
  static const Opened orn(kEditionOrn);
  static const Opened zar(kEditionZar);
  const Model& opened = edition == kEditionZar ? zar.model : orn.model;
  model.Game.Edition = opened.Game.Edition;
  model.Game.GameOpen = true;
  model.Game.FilePalette = opened.Game.FilePalette;
  model.BasePalette() = opened.BasePalette();
  model.ButtonShades = opened.ButtonShades;
}

}  // namespace qor::fuzz
