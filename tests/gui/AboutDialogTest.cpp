// The about box through the real window: its texts, and a long translated licence pushing the
// bug request and the link down as the box grows.

#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "app/AboutBox.h"
#include "dialogs/AboutDialog.h"
#include "model/BuiltinTexts.h"
#include "platform/Twips.h"

namespace qor::test {
namespace {

class AboutDialogTest : public ::testing::Test, public WindowFixture {};

// The first pass, with the licence once, sets the height that the second pass, with twelve copies,
// must exceed.
TEST_F(AboutDialogTest, ALongLicenceGrowsTheBox) {
  auto window = ShowWindow();
  int shortHeight = 0;
  for (const int repeat : {1, 12}) {
    SCOPED_TRACE(repeat);
    // Replaced before the dialog is opened, so that it is laid out with this text.
    app.Language[TextId::LicenseText] = BuiltinText(TextId::LicenseText).repeated(repeat);
    int seen = 0;
    AnswerNext<AboutDialog>(
        window.get(),
        [&](AboutDialog* dialog) {
          EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Qor Style Editor - About"));
          EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("version"))->text(),
                    QStringLiteral("Version 1.0.1"));
          const QRect license = dialog->License()->geometry();
          // heightForWidth is the height the wrapped text needs at the label's present width; a
          // smaller label would cut the licence off.
          EXPECT_GE(license.height(), dialog->License()->heightForWidth(license.width()));
          // QRect::bottom() is the last row inside the rectangle, so the 1 leads to the first row
          // below it.
          EXPECT_GE(dialog->Bugs()->y(), license.bottom() + 1 + PixelsY(200));
          EXPECT_GT(dialog->Link()->y(), dialog->Bugs()->geometry().bottom());
          EXPECT_LE(dialog->Link()->geometry().bottom(), dialog->height());
          EXPECT_EQ(dialog->Link()->toolTip(), kFansiteAddress);
          if (repeat == 1) {
            shortHeight = dialog->height();
          } else {
            EXPECT_GT(dialog->height(), shortHeight);
          }
          dialog->reject();
        },
        &seen);
    window->Actions()->Get(Action::About)->trigger();
    QApplication::processEvents();
    // Without this a dialog that never opened would pass, since the checks above would simply not
    // run.
    EXPECT_EQ(seen, 1);
  }
}

}  // namespace
}  // namespace qor::test
