/*
 * Finds access letters that several items of one menu share. MenuLetterClashes walks the fixed
 * table from MenusByText, looks up each item's text in the given language table, has MenuLetter
 * pick out its letter and groups the items by it. Letters are compared within one menu only, so
 * the same letter in two menus is no clash.
 */
#include "model/MenuLetters.h"

#include <map>

namespace qor {

const std::vector<MenuTexts>& MenusByText() {
  using T = TextId;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A text shown in several menus, such as NormalSize, is listed in each.
  static const std::vector<MenuTexts> menus = {
      {QStringLiteral("menu bar"),
       {T::FileMenu, T::EditMenu, T::ViewMenu, T::OptionsMenu, T::HelpMenu}},
      {QStringLiteral("File"),
       {T::OpenGame, T::CloseGame, T::SaveToGame, T::ExportStyle, T::ImportStyle, T::RestoreGame,
        T::Exit}},
      {QStringLiteral("Edit"),
       {T::Undo, T::Redo, T::LoadPicture, T::ReloadPicture, T::ClearPicture, T::SetCanvasColour, T::EditColourPalette,
        T::SetTransparentColour, T::BlendColourPalettes, T::ResizePicture, T::TileSelection,
        T::DistributeSelection, T::SelectAll}},
      {QStringLiteral("Resize Picture"), {T::FillCanvas, T::FitCanvas}},
      {QStringLiteral("View"),
       {T::NormalSize, T::ModeBackground, T::ModeButtons, T::ModeLogo, T::ModeLeftDecoration,
        T::ModeRightDecoration, T::ModeMousepointer, T::ModeRizEzeziLogo, T::ModeButtonText,
        T::ModePreview, T::ShowColourPalette, T::ZoomMenu, T::FitToScreen, T::SavePreviewAsPng}},
      {QStringLiteral("Options"), {T::LanguageMenu, T::Settings}},
      {QStringLiteral("Help"), {T::HelpContents, T::HelpIndex, T::HelpSearch, T::About}},
      {QStringLiteral("picture context menu"),
       {T::LoadPicture, T::ReloadPicture, T::ClearPicture, T::EditColourPalette,
        T::SetTransparentColour, T::BlendColourPalettes, T::NormalSize, T::ShowColourPalette,
        T::SelectAll, T::FitToScreen}},
      {QStringLiteral("preview context menu"),
       {T::SavePreviewAsPng, T::NormalSize, T::ShowColourPalette, T::FitToScreen}},
  };
  return menus;
}

QChar MenuLetter(const QString& text) {
  // Stops one short of the end, so a trailing "&" yields no letter and text[i + 1] stays in range.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    // Steps over both characters of a pair, or its second "&" would count as a marker: "A&&B&c"
    // gives 'C', not 'B'.
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

std::vector<LetterClash> MenuLetterClashes(const LanguageTable& language) {
  std::vector<LetterClash> clashes;
  for (const MenuTexts& menu : MenusByText()) {
    std::map<char16_t, QList<TextId>> byLetter;
    for (const TextId item : menu.Items) {
      const QChar letter = MenuLetter(language[item]);
      // Items without a letter stay out, or they would clash with each other under the null
      // character.
      if (!letter.isNull()) byLetter[letter.unicode()].append(item);
    }
    for (const auto& [letter, items] : byLetter) {
      if (items.size() > 1) clashes.push_back({menu.Name, QChar(letter), items});
    }
  }
  return clashes;
}

}  // namespace qor
