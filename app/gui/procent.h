// The progress window of a corpus run: which file, how far, and Cancel.
#pragma once

#include <QDialog>

#include <cstddef>

class QLabel;
class QPushButton;

namespace lexova::gui {

class TfmProcent : public QDialog {
    Q_OBJECT

public:
    explicit TfmProcent(QWidget* parent = nullptr);

    // Shows "Processing file i of n" and "Processed 0%".
    void ShowFile(std::size_t index, std::size_t count);
    // Shows "Processed p%".
    void ShowPercent(int percent);

    QLabel* Label1 = nullptr;       // "Processing file i of n"
    QLabel* Label2 = nullptr;       // "Processed p%"
    QPushButton* BitBtn1 = nullptr; // "Cancel"

    // Set by Cancel and Escape; the run reads it before every line and every
    // file. Only the start of a run clears it.
    bool cancelRequested = false;

signals:
    // The labels have new text (the run is about to let the window repaint).
    void labelsChanged();

public slots:
    // Cancel: asks the run to stop after the current line.
    void BitBtn1Click();

protected:
    // Escape asks the run to stop; it does not close the window.
    void reject() override;
    // The window cannot be closed while it is shown: only the run hides it.
    void closeEvent(QCloseEvent* event) override;
    // Nor minimised: with the main window hidden, nothing would be left on
    // the screen while the run goes on. A window manager that minimises it
    // anyway sees it restored at once.
    void changeEvent(QEvent* event) override;
};

}  // namespace lexova::gui
