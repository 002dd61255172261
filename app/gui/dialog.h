// The results dialog of the single-word test.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lexova::gui {

class TfmDialog : public QDialog {
    Q_OBJECT

public:
    explicit TfmDialog(QWidget* parent = nullptr);

    QLabel* lblInfo = nullptr;      // the flat line of the word's readings (plain text)
    QPushButton* BitBtn1 = nullptr; // OK: closes the dialog
};

}  // namespace lexova::gui
