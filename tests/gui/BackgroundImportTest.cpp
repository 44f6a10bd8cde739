// A large photo loaded through the real window: it is decoded off the window's thread while the
// window keeps drawing and a progress dialog offers Cancel, and Cancel leaves the slot as it was.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "WindowTestSupport.h"
#include "app/PictureCommands.h"
#include "engine/PictureBuffers.h"
#include "samplegen/SamplePictures.h"

namespace qor::test {
namespace {

// Paint events of a widget, timed from a common clock.
class PaintTimes : public QObject {
 public:
  explicit PaintTimes(const QElapsedTimer& clock) : m_clock(clock) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) times.push_back(m_clock.elapsed());
    return QObject::eventFilter(watched, event);
  }
  std::vector<qint64> times;

 private:
  const QElapsedTimer& m_clock;
};

class BackgroundImportTest : public ::testing::Test, public WindowFixture {
 protected:
  std::unique_ptr<MainWindow> OpenGame() {
    auto window = ShowWindow();
    OpenSampleGame(*window, games.File(QStringLiteral("ZAR/")), kEditionZar);
    EXPECT_TRUE(app.Game.GameOpen);
    return window;
  }

  // A photo large enough that decoding and quantising it takes a while. (Past 4 megapixels
  // libimagequant 2.17 leaks a row buffer per picture, which the leak checker would report.)
  QString Photo() {
    const QString path = games.File(QStringLiteral("photo.png"));
    EXPECT_TRUE(samplegen::DrawLandscape(1600, 1200).save(path, "PNG", 0));
    return path;
  }

  TempFolder games;
};

TEST_F(BackgroundImportTest, TheWindowKeepsDrawingWhileAPhotoIsImported) {
  auto window = OpenGame();
  const QString photo = Photo();

  // A small widget of the window asks to be drawn again every 20 ms, as an animation would.
  QElapsedTimer clock;
  clock.start();
  auto* probe = new QWidget(window.get());
  probe->setGeometry(0, 0, 8, 8);
  probe->show();
  PaintTimes paints(clock);
  probe->installEventFilter(&paints);
  QTimer ticks;
  ticks.setInterval(20);
  QObject::connect(&ticks, &QTimer::timeout, probe, [probe] { probe->update(); });
  ticks.start();
  // The decoding runs while the progress dialog is up.
  qint64 shown = -1;
  qint64 hidden = -1;
  AnswerNext<QProgressDialog>(window.get(), [&](QProgressDialog* progress) {
    shown = clock.elapsed();
    QObject::connect(progress, &QDialog::finished, progress, [&] {
      if (hidden < 0) hidden = clock.elapsed();
    });
  });

  LoadPictureFile(app, photo);
  ticks.stop();

  EXPECT_EQ(app.Buffer(kBackgroundSlot).Width(), 1600);
  ASSERT_GE(shown, 0) << "no progress dialog";
  ASSERT_GT(hidden, shown);
  std::vector<qint64> during = {shown};
  std::copy_if(paints.times.begin(), paints.times.end(), std::back_inserter(during),
               [&](qint64 t) { return t > shown && t < hidden; });
  during.push_back(hidden);
  qint64 longest = 0;
  for (std::size_t i = 1; i < during.size(); ++i) {
    longest = std::max(longest, during[i] - during[i - 1]);
  }
  EXPECT_GT(hidden - shown, 300) << "the decode was too quick to tell";
  EXPECT_LE(longest, 100) << during.size() - 2 << " repaints in " << hidden - shown << " ms";
}

TEST_F(BackgroundImportTest, CancelLeavesTheSlotAsItWas) {
  auto window = OpenGame();
  const QString photo = Photo();
  const PictureBuffer before = app.Buffer(kBackgroundSlot);
  AnswerNext<QProgressDialog>(window.get(), [](QProgressDialog* progress) {
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
  });
  SeenBox box;
  AnswerNextBox(window.get(), QMessageBox::Ok, &box);

  LoadPictureFile(app, photo);

  EXPECT_FALSE(box.shown) << "no message after a Cancel: " << box.text.toStdString();
  EXPECT_EQ(app.Buffer(kBackgroundSlot).Width(), before.Width());
  EXPECT_EQ(ReadDIBPixels(app, kBackgroundSlot),
            std::vector<std::uint8_t>(before.Bits(), before.Bits() + before.ImageSize()));
  EXPECT_FALSE(app.Game.PictureChanged[kBackgroundSlot]);
  EXPECT_FALSE(window->findChild<QProgressDialog*>());
}

}  // namespace
}  // namespace qor::test
