/*
 * Builds the results dialog: a wrapping, selectable plain-text label for the readings above a
 * centred OK button that accepts the dialog. The caller fills lblInfo before showing it.
 */
#include "app/gui/dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lexova::gui {

TfmDialog::TfmDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("fmDialog");
    setWindowTitle("Results");

    // The readings are words of the dictionary, never markup.
    lblInfo = new QLabel(this);
    lblInfo->setObjectName("lblInfo");
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setWordWrap(true);
    lblInfo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblInfo->setMinimumWidth(420);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the label the dialog's spare height, and the equal stretches on both
    // sides of the button centre it.
    layout->addWidget(lblInfo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    layout->addLayout(buttons);
}

}  // namespace lexova::gui
