/*
 * Runs the progress dialog of a corpus run. ShowFile and ShowPercent rewrite its two labels and
 * emit labelsChanged, so a listener can react before the run lets the window repaint. Cancel and
 * Escape only set cancelRequested, which the run polls. The dialog ignores close requests and
 * undoes minimising, so only the run's own hide takes it off the screen.
 */
#include "app/gui/procent.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lexova::gui {

TfmProcent::TfmProcent(QWidget* parent) : QDialog(parent) {
    setObjectName("fmProcent");
    setWindowTitle("Information");
    // A modal tool window whose title bar has no system buttons: no close,
    // no minimise, no maximise. Window managers offer no minimising for tool
    // (utility) windows and keep them out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);

    Label1 = new QLabel("Processing file", this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("Processed 0%", this);
    Label2->setObjectName("Label2");
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    BitBtn1->setObjectName("BitBtn1");
    // Push buttons in a QDialog are auto-default, so Enter would press Cancel whenever it has
    // focus; turning that off keeps Enter from stopping the run.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmProcent::BitBtn1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(280);
}

void TfmProcent::ShowFile(std::size_t index, std::size_t count) {
    // The index is printed as given, so the caller passes the one-based position. Each new file
    // starts again at 0%, so ShowPercent must come after ShowFile.
    Label1->setText(QString("Processing file %1 of %2").arg(index).arg(count));
    Label2->setText("Processed 0%");
    emit labelsChanged();
}

void TfmProcent::ShowPercent(int percent) {
    Label2->setText(QString("Processed %1%").arg(percent));
    emit labelsChanged();
}

void TfmProcent::BitBtn1Click() { cancelRequested = true; }

// QDialog::reject is not called, so Escape leaves the dialog shown; the run decides when to hide
// it.
void TfmProcent::reject() { cancelRequested = true; }

void TfmProcent::closeEvent(QCloseEvent* event) { event->ignore(); }

void TfmProcent::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The base handler runs first. A state change that leaves the minimised bit set is turned back
    // into the same state without it, plus active; any maximised bit is kept.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

}  // namespace lexova::gui
