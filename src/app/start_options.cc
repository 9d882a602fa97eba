// The window's fields from the parsed command line.
#include "app/start_options.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/main_window.h"
#include "app/main_window_template.h"

namespace qz {

// Copies parsed options into the window's fields. Save folder, thread count and naming change only
// when given, while metadata and gallery are set on each call, and are on unless their "no-"
// option is present. A names value other than random selects index 0.
void ApplyStartOptions(const ParsedCommandLine& parsed, MainWindow* window) {
  if (parsed.has("out"))
    window->edit(kSaveFolderEdit)->setText(QString::fromStdString(parsed.value("out")));
  if (parsed.has("threads"))
    window->edit(kThreadCountEdit)->setText(QString::fromStdString(parsed.value("threads")));
  if (parsed.has("names"))
    window->saveModeCombo()->setCurrentIndex(parsed.value("names") == "random" ? 1 : 0);
  window->setMetadata(!parsed.has("no-metadata"));
  window->setGallery(!parsed.has("no-gallery"));
}

}  // namespace qz
