#pragma once
// The program's start: the splash window while the language loads, then the main window.
// Until the main window exists a start-up interface of its own shows the messages, so a
// language file that cannot be read is told in a real message box.

#include <QString>
#include <memory>

#include "app/AppState.h"
#include "editor/MainWindow.h"

namespace qor {

// How long the splash stays up after the language is loaded.
constexpr int kSplashMilliseconds = 1100;

// Shows the splash, loads the stored language from programFolder (English when it fails) and
// returns the main window, shown, with the splash gone. A settings file already named in app
// is kept; otherwise the one belonging to the program folder is used.
std::unique_ptr<MainWindow> StartUp(AppState& app, const QString& programFolder,
                                    int splashMilliseconds = kSplashMilliseconds);

}  // namespace qor
