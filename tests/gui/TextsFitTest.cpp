// Every text shows whole in each shipped language: the main window at its default and its
// smallest size, and every dialog as it opens. A text is whole when its widget is at least as
// large as the text asks (its size hint), for a wrapping label tall enough for its lines, and
// for a tool button wide and tall enough for its icon and caption.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <memory>

#include "WindowTestSupport.h"
#include "app/ButtonTextColours.h"
#include "app/Placement.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ButtonTextDialog.h"
#include "dialogs/EditPaletteDialog.h"
#include "dialogs/GameFolderDialog.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/ShadePickDialog.h"
#include "dialogs/ShowPaletteDialog.h"
#include "dialogs/TransparentColourDialog.h"

namespace qor {
namespace {

// The texts below root that their widgets cut off, each with what it needs and what it has.
QStringList Clipped(QWidget* root) {
  QStringList clipped;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(root)) continue;
    QString text;
    bool wraps = false;
    // A tool button's size is the tool bar's; what counts is its caption under the icon. An
    // icon-only button's text is its tool tip.
    if (auto* tool = qobject_cast<QToolButton*>(widget)) {
      if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->text().isEmpty()) continue;
      const QFontMetrics metrics = tool->fontMetrics();
      const int width = metrics.horizontalAdvance(tool->text());
      const int height = tool->iconSize().height() + metrics.height();
      if (width > tool->width() || height > tool->height()) {
        clipped << QStringLiteral("\"%1\": %2 x %3, needs %4 x %5")
                       .arg(tool->text())
                       .arg(tool->width())
                       .arg(tool->height())
                       .arg(width)
                       .arg(height);
      }
      continue;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
      wraps = label->wordWrap();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      text = group->title();
    }
    if (text.trimmed().isEmpty()) continue;
    const QSize has = widget->size();
    if (wraps) {
      const int needs = widget->heightForWidth(has.width());
      if (needs > has.height()) {
        clipped << QStringLiteral("\"%1\": %2 high, needs %3").arg(text).arg(has.height()).arg(needs);
      }
      continue;
    }
    const QSize needs = qobject_cast<QGroupBox*>(widget) ? widget->minimumSizeHint()
                                                          : widget->sizeHint();
    if (needs.width() > has.width() || needs.height() > has.height()) {
      clipped << QStringLiteral("\"%1\": %2 x %3, needs %4 x %5")
                     .arg(text)
                     .arg(has.width())
                     .arg(has.height())
                     .arg(needs.width())
                     .arg(needs.height());
    }
  }
  return clipped;
}

class TextsFitTest : public ::testing::TestWithParam<const char*>, public test::WindowFixture {
 protected:
  void SetUp() override {
    const QString language = QString::fromLatin1(GetParam());
    QDir().mkpath(folder.File(QStringLiteral("Language")));
    for (const char* file : {"English.lng", "Deutsch.lng"}) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BUILT_LANGUAGES "/") + QLatin1String(file),
                              folder.File(QStringLiteral("Language/") + QLatin1String(file))));
    }
    window = ShowWindow();
    if (language != QLatin1String("English")) {
      window->Actions()->Get(Action::LanguageSecond)->trigger();
      ASSERT_EQ(app.Language.CurrentIndex, 1);
    }
    QApplication::processEvents();
  }

  // The dialog as it opens: shown, laid out, checked, closed.
  void ExpectDialogFits(const char* name, QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    const QStringList clipped = Clipped(&dialog);
    EXPECT_TRUE(clipped.isEmpty()) << name << ": " << clipped.join(QStringLiteral("; ")).toStdString();
    dialog.close();
  }

  // A dialog made as the window makes it, for the app and owned by the window.
  template <typename Dialog>
  void ExpectFits(const char* name) {
    Dialog dialog(app, window.get());
    ExpectDialogFits(name, dialog);
  }

  std::unique_ptr<MainWindow> window;
};

TEST_P(TextsFitTest, TheMainWindowAtItsDefaultAndSmallestSize) {
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  for (const QSize size : {DefaultWindowSize(), MinimumWindowSize()}) {
    window->resize(size);
    QApplication::processEvents();
    const QStringList clipped = Clipped(window.get());
    EXPECT_TRUE(clipped.isEmpty()) << size.width() << " x " << size.height() << ": "
                                   << clipped.join(QStringLiteral("; ")).toStdString();
  }
}

TEST_P(TextsFitTest, EveryDialog) {
  ExpectFits<GameFolderDialog>("game folder");
  ExpectFits<SettingsDialog>("settings");
  ExpectFits<AboutDialog>("about");
  test::OpenFakeGame(app, QStringLiteral("ZAR"));
  SwitchMode(app, EditorMode::Logo);
  ExpectFits<EditPaletteDialog>("edit palette");
  ExpectFits<ShowPaletteDialog>("show palette");
  ExpectFits<TransparentColourDialog>("transparent colour");
  ExpectFits<ShadePickDialog>("shade pick");
  ButtonTextColours colours(app);
  ButtonTextDialog dialog(app, colours, window.get());
  ExpectDialogFits("button text", dialog);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFitTest, ::testing::Values("English", "Deutsch"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

}  // namespace
}  // namespace qor
