// The desktop window of Lexova.
//   lexova-gui                       the program
//   lexova-gui --screenshot DIR [WORD]  pictures of its windows into DIR
#include <QApplication>

#include <cstdio>

#include "app/gui/main_window.h"
#include "app/gui/screenshot.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lexova");
    QApplication::setApplicationVersion(LEXOVA_VERSION);

    lexova::gui::TMainForm form;

    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf("--screenshot");
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            std::fprintf(stderr, "usage: lexova-gui --screenshot DIR [WORD]\n");
            return 2;
        }
        const QString word = at + 2 < args.size() ? args[at + 2] : QString::fromUtf8("дома");
        return lexova::gui::TakeScreenshots(form, args[at + 1], word);
    }

    form.show();
    return app.exec();
}
