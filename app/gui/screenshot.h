// Pictures of the program's windows for the documentation.
#pragma once

#include <QString>

namespace lexova::gui {

class TMainForm;

// Saves a PNG of every page of `form` (main-files.png, main-test.png,
// main-font.png, main-about.png), of the results dialog after analysing
// `word` (results.png) and of the progress window (progress.png) into
// `directory`. The form shows the default settings and writes no settings
// file. Returns 0, or 1 after saying on standard error what failed.
int TakeScreenshots(TMainForm& form, const QString& directory, const QString& word);

}  // namespace lexova::gui
