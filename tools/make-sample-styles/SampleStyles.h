#pragma once
// The sample styles beside the program, so a new user has something to import at once. Each
// is made as a user would make it: a generated game of its edition opened through the folder
// dialog, pictures of our own drawing loaded into some slots, the button text colours changed,
// a blend, and Export Style. Apart from the file's random check value every byte depends only
// on this code.

#include <QString>
#include <vector>

namespace qor::samplestyles {

struct SampleStyle {
  // Starts with the edition and resolution prefix the editor gives styles of its game.
  QString fileName;
  QString edition;  // "ORN" or "ZAR"
  // The folder dialog's resolution option: "Low" (800 x 600) or "High" (1024 x 768) for
  // "ORN", empty for "ZAR", which has one resolution only.
  QString resolution;
  // The picture slots the style carries; the text colours always travel too.
  std::vector<int> slots;
};

// The styles WriteSampleStyles makes, in that order.
std::vector<SampleStyle> SampleStyles();

// Makes every sample style and writes it into folder, which is created when missing. The
// games are generated in a temporary folder that goes again afterwards. Messages the editor
// shows on the way are printed to stderr, and any of them fails the style. Throws
// std::runtime_error naming the style and the step that went wrong.
void WriteSampleStyles(const QString& folder);

}  // namespace qor::samplestyles
