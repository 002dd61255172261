#include "app/gui/procent.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lexova::gui {

TfmProcent::TfmProcent(QWidget* parent) : QDialog(parent) {
    setObjectName("fmProcent");
    setWindowTitle("Information");
    // A title bar without system buttons: no close, no minimise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = new QLabel("Processing file", this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("Processed 0%", this);
    Label2->setObjectName("Label2");
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    BitBtn1->setObjectName("BitBtn1");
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
    Label1->setText(QString("Processing file %1 of %2").arg(index).arg(count));
    Label2->setText("Processed 0%");
    emit labelsChanged();
}

void TfmProcent::ShowPercent(int percent) {
    Label2->setText(QString("Processed %1%").arg(percent));
    emit labelsChanged();
}

void TfmProcent::BitBtn1Click() { cancelRequested = true; }

void TfmProcent::reject() { cancelRequested = true; }

void TfmProcent::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace lexova::gui
