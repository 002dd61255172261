/*
 * Saves pictures of the program's windows. It resets the form to the default settings with no
 * settings file, then saves each tab page. Next it swaps showModal for a hook that saves the
 * results dialog while btnAnalyzeClick runs. Last, it fills in the progress window and saves it.
 * Every save settles the event loop first, reports a failure on standard error and folds it into
 * one result code.
 */
#include "app/gui/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>

#include <cstdio>

#include "app/gui/dialog.h"
#include "app/gui/main_window.h"
#include "app/gui/procent.h"

namespace lexova::gui {

namespace {

// Lets the windows lay themselves out and paint.
void Settle() {
    // One pass can post more layout or paint events, so several passes are run before a widget is
    // grabbed.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

bool Save(QWidget& widget, const QDir& directory, const QString& name) {
    Settle();
    const QString path = directory.filePath(name);
    if (widget.grab().save(path, "PNG")) return true;
    std::fprintf(stderr, "lexova-gui: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int TakeScreenshots(TMainForm& form, const QString& directory, const QString& word) {
    QDir target(directory);
    // mkpath(".") creates the target and any missing parents, and it also succeeds when the
    // directory already exists.
    if (!target.mkpath(".")) {
        std::fprintf(stderr, "lexova-gui: cannot create %s\n", qPrintable(directory));
        return 1;
    }

    // The defaults, and nothing written back.
    form.settingsFile.clear();
    // With settingsFile empty, closing the form later writes nothing back.
    form.ApplySettings(WindowSettings{});
    form.show();
    Settle();

    // Every page of the main window.
    const char* const pages[] = {"main-files.png", "main-test.png", "main-font.png",
                                 "main-about.png"};
    bool ok = true;
    // The bound of 4 keeps i inside pages even if the tab widget has more pages than names.
    for (int i = 0; i < form.PC->count() && i < 4; ++i) {
        form.PC->setCurrentIndex(i);
        // Save is evaluated before "&& ok", so every picture is still attempted after an earlier
        // failure.
        ok = Save(form, target, pages[i]) && ok;
    }

    // The results dialog for one word.
    bool shown = false;
    form.showError = [](QWidget*, const QString& text, const QString& detail) {
        std::fprintf(stderr, "lexova-gui: %s: %s\n", qPrintable(text), qPrintable(detail));
    };
    // The hook captures shown and ok by reference. It saves the dialog while btnAnalyzeClick is
    // still running, then hides it instead of waiting for a user.
    form.showModal = [&](QDialog& dialog) {
        dialog.show();
        dialog.adjustSize();
        shown = true;
        ok = Save(dialog, target, "results.png") && ok;
        dialog.hide();
    };
    form.PC->setCurrentIndex(1);
    form.edWord->setText(word);
    form.btnAnalyzeClick();
    // A failure is reported through showError instead of showModal and leaves shown false, which
    // turns the result into 1.
    if (!shown) ok = false;

    // The progress window in the middle of a run.
    form.fmProcent->setFont(form.font());
    // ShowFile resets the percentage to 0, so ShowPercent has to follow it: the picture shows file
    // 2 of 3 at 42%.
    form.fmProcent->ShowFile(2, 3);
    form.fmProcent->ShowPercent(42);
    form.fmProcent->show();
    ok = Save(*form.fmProcent, target, "progress.png") && ok;
    form.fmProcent->hide();
    form.PC->setCurrentIndex(0);
    return ok ? 0 : 1;
}

}  // namespace lexova::gui
