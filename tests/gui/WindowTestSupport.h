#pragma once
// Helpers for the main window tests: a program folder with its settings file, a game put
// together by hand in the buffers and slots, answering message boxes and sizing the view.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/AppState.h"
#include "app/Language.h"
#include "app/WindowState.h"
#include "dialogs/GameFolderDialog.h"
#include "editor/MainWindow.h"
#include "editor/MessagePrompt.h"
#include "samplegen/SampleGame.h"
#include "support/TempGame.h"

namespace qor::test {

// A program folder with the built-in English texts and the two language names.
class WindowFixture {
 public:
  WindowFixture() {
    app.ProgramFolder = folder.Path().chopped(1);
    app.SettingsFile = folder.File(QStringLiteral("QorStyleEditor.ini"));
    SetDefaultLanguage(app);
    app.Language.Names = {QStringLiteral("English"), QStringLiteral("Deutsch")};
  }

  // A shown main window, laid out.
  std::unique_ptr<MainWindow> ShowWindow() {
    auto window = std::make_unique<MainWindow>(app);
    window->show();
    QApplication::processEvents();
    return window;
  }

  TempFolder folder;
  AppState app;
};

// Mode n (1 to 9) as the bars and menus number them.
inline EditorMode Mode(int n) { return static_cast<EditorMode>(n); }

// Colour table entry i of every fake picture.
inline QRgb FakeColour(int i) { return qRgb(i, 255 - i, (i * 7) & 0xFF); }

// A picture whose pixel (x, y) holds entry (x + 3 y) mod 256.
inline PictureBuffer FakePicture(int width, int height) {
  PictureBuffer picture(width, height);
  for (int i = 0; i < 256; ++i) {
    const QRgb colour = FakeColour(i);
    picture.Colours()[static_cast<std::size_t>(i)] =
        RgbQuad{static_cast<std::uint8_t>(qBlue(colour)), static_cast<std::uint8_t>(qGreen(colour)),
                static_cast<std::uint8_t>(qRed(colour)), 0};
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.At(x, y) = static_cast<std::uint8_t>((x + 3 * y) % 256);
  }
  return picture;
}

struct FakeSlot {
  QSize canvas;
  QSize picture;
  QRect source;   // in picture pixels
  QPoint target;  // on the canvas, in pixels
  PackedColour canvasColour;
};

// Slots 1 to 7 as an opened game leaves them, then the window prepared for it.
inline void OpenFakeGame(AppState& app, const QString& edition) {
  static const FakeSlot slots[] = {
      {{400, 300}, {500, 350}, {20, 10, 400, 300}, {0, 0}, 0x204060},
      {{240, 139}, {64, 64}, {0, 0, 64, 64}, {0, 0}, 0x808080},
      {{320, 120}, {320, 120}, {0, 0, 320, 120}, {0, 0}, 0},
      {{100, 400}, {60, 90}, {5, 6, 50, 80}, {30, 40}, 0x00FF00},
      {{100, 400}, {100, 400}, {0, 0, 100, 400}, {0, 0}, 0},
      {{32, 32}, {32, 32}, {0, 0, 32, 32}, {0, 0}, 0},
      {{200, 80}, {200, 80}, {0, 0, 200, 80}, {0, 0}, 0},
  };
  app.Game.Edition = edition;
  for (int n = 1; n <= 7; ++n) {
    const FakeSlot& fake = slots[n - 1];
    app.Buffer(n) = FakePicture(fake.picture.width(), fake.picture.height());
    PictureSlot& slot = app.Slot(n);
    slot = PictureSlot{};
    slot.CanvasWidth = static_cast<float>(fake.canvas.width() * 15);
    slot.CanvasHeight = static_cast<float>(fake.canvas.height() * 15);
    slot.SourceLeft = static_cast<float>(fake.source.left() * 15);
    slot.SourceTop = static_cast<float>(fake.source.top() * 15);
    slot.SourceWidth = slot.TargetWidth = static_cast<float>(fake.source.width() * 15);
    slot.SourceHeight = slot.TargetHeight = static_cast<float>(fake.source.height() * 15);
    slot.TargetLeft = static_cast<float>(fake.target.x() * 15);
    slot.TargetTop = static_cast<float>(fake.target.y() * 15);
    slot.CanvasColor = fake.canvasColour;
    slot.TransparencyAllowed = n >= 3;
    slot.EntryIndex = n - 1;
  }
  app.Buffer(8) = FakePicture(800, 600);
  InitGameView(app);
  QApplication::processEvents();
}

// Runs answer on the next dialog of type Dialog that owner shows, once it is up.
template <typename Dialog, typename Answer>
void AnswerNext(QWidget* owner, Answer answer, int* seen = nullptr) {
  auto* timer = new QTimer(owner);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, owner, [owner, answer, seen, timer] {
    auto* dialog = owner->findChild<Dialog*>();
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    if (seen) ++*seen;
    answer(dialog);
  });
  timer->start();
}

// What one message box showed, and the button the test pressed on it.
struct SeenBox {
  bool shown = false;
  QString caption;
  QString text;             // as the box shows it
  QString message;          // as the program gave it
  bool waitCursor = false;  // the wait cursor was up while the box showed
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

struct BoxAnswer {
  QMessageBox::StandardButton button;  // NoButton closes the box as by Escape
  SeenBox* seen;
};

// Answers the next message boxes owned by owner, one answer each and in order, each once it
// is up.
inline void AnswerNextBoxes(QWidget* owner, std::vector<BoxAnswer> answers) {
  auto* timer = new QTimer(owner);
  timer->setInterval(5);
  auto next = std::make_shared<std::size_t>(0);
  QObject::connect(timer, &QTimer::timeout, owner, [owner, answers, next, timer] {
    auto* box = owner->findChild<QMessageBox*>();
    if (!box || !box->isVisible() || box->property("qorAnswered").toBool()) return;
    box->setProperty("qorAnswered", true);
    const BoxAnswer& answer = answers[(*next)++];
    if (*next == answers.size()) {
      timer->stop();
      timer->deleteLater();
    }
    SeenBox* seen = answer.seen;
    seen->shown = true;
    seen->caption = box->windowTitle();
    seen->text = box->text();
    seen->message = MessageText(*box);
    seen->waitCursor = QApplication::overrideCursor() != nullptr &&
                       QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    seen->icon = box->icon();
    seen->buttons = box->standardButtons();
    if (box->defaultButton()) seen->defaultButton = box->standardButton(box->defaultButton());
    if (answer.button == QMessageBox::NoButton) {
      box->reject();
    } else {
      box->button(answer.button)->click();
    }
  });
  timer->start();
}

// Presses button on the next message box owned by owner, once it is up.
inline void AnswerNextBox(QWidget* owner, QMessageBox::StandardButton button, SeenBox* seen) {
  AnswerNextBoxes(owner, {{button, seen}});
}

// Closes every modal dialog and message box that comes up while it lives, as a user pressing
// Escape would; counts them.
class ModalCloser {
 public:
  explicit ModalCloser(QObject* owner) : m_timer(owner) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++closed;
        modal->reject();
      }
    });
    m_timer.start();
  }
  int closed = 0;

 private:
  QTimer m_timer;
};

// Lets events through until done() holds, for a second at most; whether it holds. QtTest's
// QTRY macros would fail outside GoogleTest's sight.
template <typename Done>
bool WaitFor(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 1000) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  return done();
}

// Waits for the folder dialog, moves it to folder, picks the resolution and presses OK.
inline void ChooseInNextFolderDialog(QWidget* owner, const QString& folder,
                                     const QString& resolution) {
  auto* timer = new QTimer(owner);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, owner, [=] {
    auto* dialog = owner->findChild<GameFolderDialog*>();
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    dialog->ShowFolder(folder);
    if (!resolution.isEmpty()) {
      const char* name = resolution == QLatin1String("Low") ? "lowResOption" : "highResOption";
      if (auto* option = dialog->findChild<QRadioButton*>(QString::fromLatin1(name));
          option && option->isEnabled()) {
        option->click();
      }
    }
    dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
  });
  timer->start();
}

// Writes a generated game of edition into folder and opens it in window through the real
// folder dialog.
inline void OpenSampleGame(MainWindow& window, const QString& folder, const QString& edition) {
  samplegen::SampleOptions options;
  options.edition = edition;
  samplegen::WriteSampleGame(folder, options);
  ChooseInNextFolderDialog(&window, folder, {});
  window.Actions()->Get(Action::OpenGame)->trigger();
  QApplication::processEvents();
}

// Resizes the window so that the view's inside measures inner pixels.
inline void SizeViewTo(MainWindow& window, QSize inner) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QSize now = window.View()->Surface()->size();
    if (now == inner) return;
    window.resize(window.size() + (inner - now));
    QApplication::processEvents();
  }
}

}  // namespace qor::test
